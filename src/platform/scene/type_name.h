#pragma once
// The full, namespace-qualified name of a C++ type as text, computed at compile time.
#include <string_view>

// The probe sits in the global namespace: g++ prints names relative to the function's own
// namespace, so a probe inside `platform` would shorten "platform::Animator" to "Animator".
template <class T>
constexpr std::string_view DovrelTypeNameProbe() {
#if defined(__clang__) || defined(__GNUC__)
    constexpr std::string_view pretty = __PRETTY_FUNCTION__;
    // clang: "... [T = X]"; g++: "... [with T = X; std::string_view = ...]"
    constexpr std::string_view marker = "T = ";
    constexpr auto begin = pretty.find(marker) + marker.size();
    constexpr auto end = pretty.find_first_of(";]", begin);
    return pretty.substr(begin, end - begin);
#else
#error "TypeName needs clang or g++"
#endif
}

namespace platform {

/// "Kestrova::Quennet::GameManager" for Kestrova::Quennet::GameManager.
template <class T>
constexpr std::string_view TypeName() {
    return DovrelTypeNameProbe<T>();
}

}  // namespace platform
