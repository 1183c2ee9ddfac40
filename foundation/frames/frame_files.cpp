/*
 * Reads and writes small text files of matrices. Reading skips the title line, then takes the
 * matrix, its inverse and, for a view, the pairs, strictly in that order from one `TextReader`.
 * Writing builds the whole text in memory before the file is created. The stem functions only work
 * out the name and pass it on, and the `rep_` readers add the three-column form and warnings.
 */
#include "foundation/frames/frame_files.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "foundation/diagnostics/frverr.hpp"
#include "foundation/frames/file_types.hpp"
#include "foundation/system/dirfuns.hpp"
#include "platform/io/scanner.hpp"
#include "platform/io/text.hpp"
#include "platform/io/text_file.hpp"

namespace fravel::foundation {
namespace {

using platform::format_text;
using platform::TextReader;

enum class LineFit { too_few, exact, more };

/// Reads the reals at the start of the next line, and says whether the line has more.
LineFit read_reals(TextReader& file, std::span<float> values) {
    // The end of the file reads as an empty line and so ends as `too_few`.
    platform::Scanner line(file.next_line().value_or(""));
    for (float& value : values) {
        const std::optional<double> real = line.real();
        // Checked before the cast, because converting a double beyond the range of float is
        // undefined.
        if (!real || std::abs(*real) > std::numeric_limits<float>::max()) return LineFit::too_few;
        value = static_cast<float>(*real);
    }
    // Only a further real counts as more; other text after the values is ignored.
    return line.real() ? LineFit::more : LineFit::exact;
}

/// Reads `order` lines of `order` reals. A fourth real in the three-column form is a translation:
/// that is a full file cut short, which must not pass for a rotation.
bool read_matrix(TextReader& file, std::size_t order, Matrix& matrix) {
    for (std::size_t column = 0; column < order; ++column) {
        std::array<float, 4> values{};
        const LineFit fit = read_reals(file, std::span(values).first(order));
        if (fit == LineFit::too_few || (order == 3 && fit == LineFit::more)) return false;
        // A line of the file fills every fourth element: the third real of the fourth line goes to
        // `matrix[4 * 2 + 3]`, element 11. `frame_text` writes in the same layout, and the two
        // must change together.
        for (std::size_t row = 0; row < order; ++row) matrix[4 * row + column] = values[row];
    }
    return true;
}

Result<TextReader> open_after_title(std::string_view name) {
    // Tested first so that a missing file can be told from one that is there but does not open;
    // `rep_read_file` depends on the difference.
    if (!dir_exists(name)) return WF_NOFILE;
    std::optional<TextReader> file = TextReader::open(name);
    if (!file) return WF_READERR;
    // A file without even a title passes here and fails at its first matrix line.
    static_cast<void>(file->next_line());
    return std::move(*file);
}

Result<FrameMatrices> read_frame(TextReader& file, std::size_t order) {
    // Both matrices start as the identity, so with an order of 3 the elements outside the rotation
    // keep those values.
    FrameMatrices frame;
    if (read_matrix(file, order, frame.matrix) && read_matrix(file, order, frame.inverse))
        return frame;
    return WF_READERR;
}

std::string frame_text(const FrameMatrices& frame) {
    // The title is 0 for an identity matrix and 1 for another. The readers here skip it.
    std::string text = format_text("  %1d\n", !geo_matrix_equal(frame.matrix, geo_identity()));
    for (const Matrix& m : {frame.matrix, frame.inverse}) {
        for (std::size_t i = 0; i < 4; ++i) {
            // `%f` keeps six decimals, so a frame read back can differ slightly from the one
            // written.
            text += format_text("  %f  %f  %f  %f\n", m[i], m[4 + i], m[8 + i], m[12 + i]);
        }
    }
    return text;
}

WfError write_whole(std::string_view name, std::string_view text) {
    std::optional<platform::File> file = platform::File::open(name, platform::Access::create);
    // Closing is part of the test, since buffered bytes may fail to reach the disk only then. A
    // file that cannot be created also gives `WF_WRITEERR`.
    return file && file->write(std::as_bytes(std::span(text))) && file->close() ? WF_OK
                                                                                : WF_WRITEERR;
}

}  // namespace

Result<FrameMatrices> geo_read_frame(std::string_view name) {
    Result<TextReader> file = open_after_title(name);
    if (!file) return file.error();
    return read_frame(*file, 4);
}

WfError geo_write_frame(std::string_view name, const FrameMatrices& frame) {
    return write_whole(name, frame_text(frame));
}

Result<ViewData> geo_read_view(std::string_view name) {
    Result<TextReader> file = open_after_title(name);
    if (!file) return file.error();
    const Result<FrameMatrices> frame = read_frame(*file, 4);
    if (!frame) return frame.error();

    ViewData view{.frame = *frame};
    for (Vec2& pair : view.pairs) {
        std::array<float, 2> values{};
        // Further reals on the line are accepted, as in the four-column matrices.
        if (read_reals(*file, values) == LineFit::too_few) return WF_READERR;
        pair = {values[0], values[1]};
    }
    return view;
}

WfError geo_write_view(std::string_view name, const ViewData& view) {
    std::string text = frame_text(view.frame);
    for (const Vec2 pair : view.pairs) text += format_text("  %f  %f\n", pair.x, pair.y);
    return write_whole(name, text);
}

Result<FrameMatrices> geo_read_frame_stem(std::string_view stem) {
    const Expansion name = geo_file_name(FileType::AXIS_SYSTEM, stem);
    // Unless the name comes out with `WF_OK`, no file is touched and the caller gets the code of
    // the name. The other stem functions do the same.
    return name.code == WF_OK ? geo_read_frame(name.text) : name.code;
}

WfError geo_write_frame_stem(std::string_view stem, const FrameMatrices& frame) {
    const Expansion name = geo_file_name(FileType::AXIS_SYSTEM, stem);
    return name.code == WF_OK ? geo_write_frame(name.text, frame) : name.code;
}

Result<ViewData> geo_read_view_stem(std::string_view stem) {
    const Expansion name = geo_file_name(FileType::VIEW, stem);
    return name.code == WF_OK ? geo_read_view(name.text) : name.code;
}

WfError geo_write_view_stem(std::string_view stem, const ViewData& view) {
    const Expansion name = geo_file_name(FileType::VIEW, stem);
    return name.code == WF_OK ? geo_write_view(name.text, view) : name.code;
}

Result<FrameMatrices> rep_read_file(std::string_view name) {
    const Result<FrameMatrices> frame = geo_read_frame(name);
    // `WF_READERR` means that the file did not open or does not hold the full form. The second
    // attempt opens it anew, from the title on, and is the only one that warns, so a bad file
    // gives one warning. A missing file is returned without any.
    return frame.error() == WF_READERR ? rep_read_file3(name) : frame;
}

Result<FrameMatrices> rep_read_file3(std::string_view name) {
    Result<TextReader> file = open_after_title(name);
    // `WF_NOFILE` passes silently; the caller learns of it from the code alone.
    if (file.error() == WF_READERR) report_warning(format_text("cannot open %s", name));
    if (!file) return file.error();

    const Result<FrameMatrices> frame = read_frame(*file, 3);
    if (!frame) report_warning(format_text("read error %s", name));
    return frame;
}

}  // namespace fravel::foundation
