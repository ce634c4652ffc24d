#pragma once
// The canonical compact form of the project's JSON files: what scene-check --format writes.
//
// - Two spaces of indentation; members and elements keep their order, numbers and strings keep
//   their text exactly, comments are kept on their own lines before what they precede.
// - A value goes on one line when it has no comments inside and fits in 110 columns: vectors,
//   colours, transforms, components and small parts. A longer one hangs: its entries packed into
//   lines that start one column right of its opening bracket.
// - An object with "objects", "children" or "overrides" (or a comment inside) is a block: one
//   member a line. Lists of "components", "children" and "objects" with more than one entry
//   hold one entry a line.
#include <string>
#include <string_view>

namespace scenecheck {

/// Writes text in the canonical compact form; false with error set (with a line number) when
/// text is not JSON with comments.
bool FormatCompact(std::string_view text, std::string& out, std::string* error);

}  // namespace scenecheck
