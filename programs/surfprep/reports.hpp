#pragma once

#include <optional>
#include <string_view>

#include "foundation/space/vec.hpp"
#include "platform/io/text_file.hpp"

namespace fravel::surfprep {

/// The texts that a run leaves besides its results: $FRVZONE/info.dat and the two debug files.
class Reports {
public:
    /// Opens info.dat for appending.
    Reports();

    [[nodiscard]] platform::TextWriter& info() { return info_; }

    /// Counts one more surface, and returns the count.
    int count_surface() { return ++surface_count_; }
    [[nodiscard]] int surface_count() const { return surface_count_; }

    /// A line about the surface counted last, on the console and in info.dat.
    void about_surface(std::string_view text);

    /// An error that does not stop the run: on the console, in the error log and in info.dat.
    void error(std::string_view text);

    /// Creates outil98.res and outil97.res in the current directory.
    void start_debugging();

    /// The files for the contours before they are closed, and as they are drawn; null unless
    /// debugging.
    [[nodiscard]] platform::TextWriter* open_contours() { return if_open(open_contours_); }
    [[nodiscard]] platform::TextWriter* drawn_contours() { return if_open(drawn_contours_); }

    void close();

private:
    static platform::TextWriter* if_open(std::optional<platform::TextWriter>& file) {
        return file ? &*file : nullptr;
    }

    platform::TextWriter info_;
    std::optional<platform::TextWriter> open_contours_;
    std::optional<platform::TextWriter> drawn_contours_;
    int surface_count_ = 0;
};

/// One line of a debug file: a point and the code that tells a viewer how to draw it.
void write_debug_point(platform::TextWriter& file, Vec3 point, int decimals, int code);

}  // namespace fravel::surfprep
