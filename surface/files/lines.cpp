/*
 * Reads headers and fixed numbers of integers or reals from a surface file, and ends the run when
 * they cannot be read. Both header readers share one parser and differ in how they report an error
 * and in whether they adjust the result. The numeric readers pass a container of the wanted size
 * through `filled`, whose size decides how many values are read, and failures show the line in
 * question first.
 */
#include "surface/files/lines.hpp"

#include <span>
#include <string_view>

#include "support/run/trterror.hpp"
#include "support/text/charfuns.hpp"

namespace fravel::surface {
namespace {

using platform::ReadStatus;
using platform::TextReader;

struct HeaderRead {
    ReadStatus status;
    EntityHeader header;
};

HeaderRead read_header(TextReader& file) {
    EntityHeader header;
    int type = 0;
    platform::ListInput input(file);
    // The first value is read alone so that its status can tell the end of the file from an error.
    if (const ReadStatus status = input.read(header.nu); status != ReadStatus::ok) return {status};
    // Only between entities is the end of the file a sound end.
    if (input.read(header.nv, type, header.value) != ReadStatus::ok) return {ReadStatus::error};
    // Any integer is accepted here; whether the type is a known one is left to the caller.
    header.type = EntityType{type};
    return {ReadStatus::ok, header};
}

void read_line(TextReader& file, std::span<int> values) {
    if (file.try_read(values) == ReadStatus::ok) return;
    ecrlig(file);
    support::errfat("liints", "erreur de lecture de % entiers", {std::ssize(values)});
}

void read_line(TextReader& file, std::span<float> values) {
    if (file.try_read(values) == ReadStatus::ok) return;
    ecrlig(file);
    support::errfat("lirels", "erreur de lecture de % reels", {std::ssize(values)});
}

// The container is taken by value and returned filled, so one template serves both vectors sized
// at run time and arrays of fixed size.
template <class Values>
Values filled(TextReader& file, Values values) {
    read_line(file, values);
    return values;
}

}  // namespace

std::optional<EntityHeader> li15(TextReader& file) {
    auto [status, header] = read_header(file);
    if (status == ReadStatus::end_of_file) return std::nullopt;
    if (status == ReadStatus::error) {
        platform::console_list("   Software error in subroutine li15 ");
        platform::console_list("  whilst reading surface.dat or frv file  ");
        support::ecrerr(" Software error in subroutine li15 ");
        support::trterr(0, " ");
    }
    if (header.nu == 0) header.nu = 1;
    if (header.nv == 0) header.nv = 1;
    // This relies on the zero count having become 1 above: a header with nv = 0 keeps its type,
    // while nv = 4 changes it.
    if (header.nv != 1 && header.type == EntityType::BezierPoles) {
        header.type = EntityType::BezierPatch;
    }
    return header;
}

std::optional<EntityHeader> litete(TextReader& file) {
    const auto [status, header] = read_header(file);
    if (status == ReadStatus::end_of_file) return std::nullopt;
    if (status == ReadStatus::error) {
        ecrlig(file);
        support::errfat("litete", "Erreur de lecture");
    }
    return header;
}

void ecrlig(TextReader& file) {
    constexpr std::size_t shown = 80;
    // Stepping back one line and reading it again gives the text of the line read last and leaves
    // the file behind it, as before.
    file.backspace();
    if (const std::optional<std::string_view> line = file.next_line()) {
        platform::console_line(
            platform::layout(" line=[", support::unpadded(line->substr(0, shown)), "]"));
    }
}

std::vector<int> liints(TextReader& file, int count) {
    // The count sizes the vector, so it must not be negative.
    return filled(file, std::vector<int>(count));
}

std::vector<float> lirels(TextReader& file, int count) {
    return filled(file, std::vector<float>(count));
}

int liint1(TextReader& file) {
    return filled(file, std::array<int, 1>{}).front();
}

std::array<int, 2> liint2(TextReader& file) {
    return filled(file, std::array<int, 2>{});
}

float lirel1(TextReader& file) {
    return filled(file, std::array<float, 1>{}).front();
}

Range lirel2(TextReader& file) {
    const auto [start, end] = filled(file, std::array<float, 2>{});
    return {start, end};
}

Vec3 lirel3(TextReader& file) {
    const auto [x, y, z] = filled(file, std::array<float, 3>{});
    return {x, y, z};
}

}  // namespace fravel::surface
