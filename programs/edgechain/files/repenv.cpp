/*
 * Resolves the name of an axis system and defines a frame from it; the `repenvf` forms first
 * settle the frame number and trim the name.
 */
#include "programs/edgechain/files/repenv.hpp"

#include "foundation/frames/reperef.hpp"
#include "foundation/names/forfile.hpp"
#include "platform/io/text.hpp"

namespace fravel::edgechain {

WfError repenv_define(int frame, std::string_view name) {
    return repenv_define_scaled(frame, 1, name);
}

WfError repenv_define_scaled(int frame, double scale, std::string_view name) {
    // The match is exact, so a blank-padded "CAD" would be searched for as a file unless trimmed
    // first.
    if (name == "CAD" || name == "CAO" || name == "MACHINE") {
        return foundation::rep_define_file_scaled(frame, scale, name);
    }
    const foundation::Expansion file = foundation::ff_resolve(name);
    if (file.code != WF_OK) return file.code;
    return foundation::rep_define_file_scaled(frame, scale, platform::trim_right(file.text));
}

Result<int> repenvf_define(int frame, std::string_view name) {
    return repenvf_define_scaled(frame, 1, name);
}

Result<int> repenvf_define_scaled(int frame, float scale, std::string_view name) {
    const Result<int> number = frame == foundation::any_frame ? foundation::rep_free_slot() : frame;
    // Returns early with the error when no slot is free, and with success for the CAD frame, whose
    // name is then not even looked at.
    if (!number || *number == foundation::FRAME_CAD) return number;
    const WfError code = repenv_define_scaled(*number, scale, platform::trim_right(name));
    return code == WF_OK ? number : code;
}

}  // namespace fravel::edgechain
