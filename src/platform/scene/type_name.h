#pragma once
// The full, namespace-qualified name of a C++ type as text, computed at compile time.
#include <string_view>

namespace platform {

/// "Kestrova::Quennet::GameManager" for Kestrova::Quennet::GameManager.
template <class T>
constexpr std::string_view TypeName() {
#if defined(__clang__) || defined(__GNUC__)
    constexpr std::string_view pretty = __PRETTY_FUNCTION__;
    // clang: "... TypeName() [T = X]"; g++: "... TypeName() [with T = X; std::string_view = ...]"
    constexpr std::string_view marker = "T = ";
    constexpr auto begin = pretty.find(marker) + marker.size();
    constexpr auto end = pretty.find_first_of(";]", begin);
    return pretty.substr(begin, end - begin);
#else
#error "TypeName needs clang or g++"
#endif
}

}  // namespace platform
