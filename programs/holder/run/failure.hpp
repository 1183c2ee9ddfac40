// The ways in which a check fails. Each has a console line, and a text for the journal and the
// error report; front-ends match them letter by letter, small differences included.
#pragma once

#include <optional>
#include <string_view>

namespace fravel::holder {

/// "%s" stands for the subject of the failure.
struct Failure {
    std::string_view console_line;
    std::string_view text;
};

// clang-format off
inline constexpr Failure no_tool_data{
    "ERROR : No tool data",
    "ERROR : No tool data"};
inline constexpr Failure invalid_parameter{
    "ERROR : Invalid %s",
    "ERROR : Invalid %s"};
inline constexpr Failure cannot_create_mode_file{
    "ERROR : Cannot create file %s",
    "ERROR : Cannot create file %s"};
inline constexpr Failure cannot_open_file{
    "ERROR : Cannot open file %s",
    "ERROR : Cannot open file %s"};
inline constexpr Failure cannot_define_frame{
    "ERROR : Cannot open toolpath %s",
    "ERROR : Cannot open toolpath %s"};
inline constexpr Failure unreadable_toolpath{
    "ERROR : Cannot read %s",
    "ERROR : Cannot read %s"};
inline constexpr Failure cannot_create_toolpath{
    "ERROR : Cannot create file %s",
    "Cannot create file %s"};
inline constexpr Failure cannot_delete_toolpath{
    "ERROR : Cannot delete file %s",
    "Cannot delete file %s"};
inline constexpr Failure cannot_load_holder{
    "ERROR : Problem while loading %s",
    "ERROR : Problem while loading file %s"};
inline constexpr Failure cannot_load_profile{
    "ERROR : Problem while loading file %s",
    "ERROR : Problem while loading file %s"};
inline constexpr Failure no_holder_grids{
    "ERROR : Cannot create holder Grid",
    "Cannot create holder Grid"};
inline constexpr Failure no_part_grids{
    "ERROR: Cannot create surface Grid",
    "ERROR: Cannot create surface Grid."};
inline constexpr Failure unreadable_base{
    "ERROR : Problem while loading the surface base : %s",
    "ERROR : Problem while loading the surface base : %s"};
inline constexpr Failure part_out_of_reach{
    "ERROR : The part reaches 90000 mm or more in the axes of the toolpath, at %s",
    "ERROR : The part reaches 90000 mm or more in the axes of the toolpath, at %s"};
inline constexpr Failure no_faces{
    "ERROR : No face to check against in the surface base",
    "ERROR : No face to check against in the surface base"};
// clang-format on

/// Prints the failure, stores it as the toolpath's status, reports it and stops the run.
[[noreturn]] void fail(std::optional<int> toolpath, const Failure& failure,
                       std::string_view subject = "");

}  // namespace fravel::holder
