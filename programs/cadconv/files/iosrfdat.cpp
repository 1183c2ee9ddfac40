/*
 * Writes and reads the lines of the surface file. On the way out, a label waits in the file object
 * until the next line takes it, whichever writer that is; the writers for a fixed number of values
 * pass an array to the one for a span. On the way in, the readers first pass over comment lines,
 * then read list-directed. A failure shows the offending line and stops the program, except that a
 * header reader treats the end of the file as a normal answer.
 */
#include "programs/cadconv/files/iosrfdat.hpp"

#include <utility>

#include "platform/io/text.hpp"
#include "support/run/errfuns.hpp"
#include "surface/files/sautcm.hpp"

namespace fravel::cadconv {
namespace {

using platform::field_e;
using platform::field_f;
using platform::field_i;
using platform::ReadStatus;
using platform::TextReader;
using surface::EntityHeader;

// Empties the label while handing it over, which is what keeps it from appearing on a second line.
std::string take_label(LabelledFile& file) {
    return std::exchange(file.label, {});
}

template <class Value, class MakeField>
void write_values(LabelledFile& file, std::span<const Value> values, MakeField field) {
    std::string line;
    // Values are set apart even when one fills its field, because a list-directed read needs a
    // separator between them. An empty span still writes a line, and the label is used up.
    for (const Value value : values) append_field(line, field(value), platform::Fit::apart);
    file.lines.write_line(line, " ", take_label(file));
}

template <class Value>
void read_or_stop(TextReader& file, std::span<Value> values, std::string_view routine,
                  std::string_view complaint) {
    surface::sautcm(file);
    // The end of the file counts as a failure here too: whoever asks for values expects them to be
    // there. The number of values goes along for the % of the complaint.
    if (file.try_read(values) == ReadStatus::ok) return;
    sderr(file);
    support::errfat(routine, complaint, {std::ssize(values)});
}

// The count is given by the caller and sets the length of the span, and so how many values `read`
// demands.
template <std::size_t count, class Value>
std::array<Value, count> read_array(TextReader& file, void (*read)(TextReader&, std::span<Value>)) {
    std::array<Value, count> values{};
    read(file, values);
    return values;
}

}  // namespace

void sdetiq(LabelledFile& file, std::string_view name) {
    // The limit includes the parentheses. A name of 28 characters just fits; one of 29 loses its
    // closing parenthesis.
    constexpr std::size_t label_length = 30;
    name = platform::trim_right(name);
    // Nothing is written yet. A second call before the next line replaces the first label.
    file.label = name.empty() ? "" : platform::layout("(", name, ")").substr(0, label_length);
}

void sdwsep(LabelledFile& file, EntityHeader header) {
    // The values end before the " * ", and the label stands behind it.
    file.lines.write_line_apart(field_i(header.nu, 5), field_i(header.nv, 6),
                                field_i(code_of(header.type), 4), field_f(header.value, 8, 2),
                                " * ", take_label(file));
}

void sdwsep2(LabelledFile& file, EntityHeader header) {
    // The counts get 4 columns each instead of 5 and 6, and the value gets 10 instead of 8; the
    // rest is as in `sdwsep`.
    file.lines.write_line_apart(field_i(header.nu, 4), field_i(header.nv, 4),
                                field_i(code_of(header.type), 4), field_f(header.value, 10, 2),
                                " * ", take_label(file));
}

void sdwni(LabelledFile& file, std::span<const int> values) {
    write_values(file, values, [](int value) { return field_i(value, 6); });
}

void sdwnr(LabelledFile& file, std::span<const float> values) {
    // Nine significant digits are enough to give back a float exactly, so 14 decimals lose
    // nothing.
    write_values(file, values, [](float value) { return field_e(value, 22, 14); });
}

void sdwnd(LabelledFile& file, std::span<const double> values) {
    // A double needs 17 significant digits to come back unchanged, which 18 decimals cover.
    write_values(file, values, [](double value) { return field_e(value, 26, 18); });
}

std::optional<EntityHeader> sdrsep(TextReader& file) {
    surface::sautcm(file);
    EntityHeader header{};
    // The type stands in the file as a number, so it is read into an int and converted afterwards.
    int type = 0;
    const ReadStatus status = file.try_read(header.nu, header.nv, type, header.value);
    // Must be told apart from an error: a loop over the entities ends here, while a malformed
    // header stops the program.
    if (status == ReadStatus::end_of_file) return std::nullopt;
    if (status == ReadStatus::error) {
        sderr(file);
        support::errfat("sdrsep", "Erreur de lecture");
    }
    header.type = static_cast<surface::EntityType>(type);
    return header;
}

void sdrni(TextReader& file, std::span<int> values) {
    read_or_stop(file, values, "sdrni", "erreur de lecture de % entiers");
}

void sdrnr(TextReader& file, std::span<float> values) {
    read_or_stop(file, values, "sdrnr", "erreur de lecture de % reels");
}

void sderr(TextReader& file) {
    // The failed read has already passed the line, so the file steps back and reads it again to
    // show it.
    file.backspace();
    if (const auto line = file.next_line()) {
        platform::console_line(platform::layout("file \"", file.name(), "\" line=[",
                                                platform::trim_right(*line), "]"));
    }
}

// clang-format off
void sdwi1(LabelledFile& file, int a) { sdwni(file, std::array{a}); }
// The temporary array lives until the call returns, which is as long as its span is used.
void sdwi2(LabelledFile& file, int a, int b) { sdwni(file, std::array{a, b}); }
void sdwi3(LabelledFile& file, int a, int b, int c) { sdwni(file, std::array{a, b, c}); }

void sdwr1(LabelledFile& file, float a) { sdwnr(file, std::array{a}); }
void sdwr2(LabelledFile& file, float a, float b) { sdwnr(file, std::array{a, b}); }
void sdwr3(LabelledFile& file, float a, float b, float c) { sdwnr(file, std::array{a, b, c}); }
void sdwr4(LabelledFile& file, float a, float b, float c, float d) {
    sdwnr(file, std::array{a, b, c, d});
}

void sdwd1(LabelledFile& file, double a) { sdwnd(file, std::array{a}); }
void sdwd2(LabelledFile& file, double a, double b) { sdwnd(file, std::array{a, b}); }
void sdwd3(LabelledFile& file, double a, double b, double c) { sdwnd(file, std::array{a, b, c}); }
void sdwd4(LabelledFile& file, double a, double b, double c, double d) {
    sdwnd(file, std::array{a, b, c, d});
}

// A single value goes through an array of one, so it shares the error handling of the longer
// reads.
int sdri1(TextReader& file) { return read_array<1>(file, sdrni).front(); }
std::array<int, 2> sdri2(TextReader& file) { return read_array<2>(file, sdrni); }
std::array<int, 3> sdri3(TextReader& file) { return read_array<3>(file, sdrni); }
std::array<int, 4> sdri4(TextReader& file) { return read_array<4>(file, sdrni); }

float sdrr1(TextReader& file) { return read_array<1>(file, sdrnr).front(); }
std::array<float, 2> sdrr2(TextReader& file) { return read_array<2>(file, sdrnr); }
std::array<float, 3> sdrr3(TextReader& file) { return read_array<3>(file, sdrnr); }
std::array<float, 4> sdrr4(TextReader& file) { return read_array<4>(file, sdrnr); }
// clang-format on

}  // namespace fravel::cadconv
