/*
 * Regroups consecutive 4 by 4 patches into rectangular patchwork surfaces, in two passes that
 * share a scratch file of fixed-length records. `miss` copies the patches in input order and ends
 * by storing the number of the last record; `crepatch` must run after it and relies on that number
 * to know where the patches end. Starting from the first patch not yet grouped, `crepatch` finds a
 * grid by comparing corner poles, writes it and moves on behind it. Neighbours that do not follow
 * one another in grid order therefore stay in separate surfaces.
 */
#include "programs/cadconv/translators/missler_spac.hpp"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/io/direct_file.hpp"
#include "platform/io/stop.hpp"
#include "programs/cadconv/dialogue/dialogue.hpp"
#include "programs/cadconv/files/cad_input.hpp"
#include "programs/cadconv/files/entity_writer.hpp"
#include "programs/cadconv/translators/spac.hpp"
#include "support/maths/remont.hpp"

namespace fravel::cadconv {
namespace {

using platform::console_line;
using platform::console_list;
using platform::DirectFile;
using platform::field_i;
using platform::layout;
using platform::TextWriter;

// Record 1 holds the number of the last record. Each patch is a header record and one record for
// each pole, row by row.
constexpr std::string_view patch_file_name = "$TMP/misstemp.res";
constexpr std::size_t record_length = 16;
constexpr std::int32_t side = 4;
constexpr int poles_per_patch = side * side;
constexpr int records_per_patch = 1 + poles_per_patch;
constexpr std::int64_t first_patch_record = 2;

DirectFile open_patch_file() {
    const std::string name = expanded(patch_file_name);
    auto file = DirectFile::open(name, platform::Access::update_or_create, record_length);
    if (!file) throw platform::IoError(name, "cannot be opened");
    return std::move(*file);
}

void show_patch_count(int count) {
    console_line(layout(" Nombre de carreaux dans ce fichier : ", field_i(count, 6)));
}

/// The patches from one of them on.
struct Patches {
    DirectFile& file;
    std::int64_t last_record;
    std::int64_t base = first_patch_record;  ///< The header record of patch 0.

    // With base 2, patch 2 begins at record 2 + 17 * 2 = 36 and its poles fill records 37 to 52.
    [[nodiscard]] std::int64_t header_record(int patch) const {
        return base + std::int64_t{records_per_patch} * patch;
    }

    // Tests the record of the last pole, so a patch counts only when it is whole. With last record
    // 18, patch 0 ends at 2 + 16 = 18 and exists; patch 1 would end at 35.
    [[nodiscard]] bool has(int patch) const {
        return header_record(patch) + poles_per_patch <= last_record;
    }

    [[nodiscard]] Vec3 pole(int patch, int index) const {
        Vec3 point;
        file.read(header_record(patch) + 1 + index, "a pole", point);
        return point;
    }
};

/// The corners of a patch, by the index of their pole. Rows of poles run to the right.
enum class Corner { lower_left = 0, lower_right = 3, upper_left = 12, upper_right = 15 };

/// One corner pole of a patch; nothing when there is no such patch.
std::optional<Vec3> lipole(const Patches& patches, int patch, Corner corner) {
    if (!patches.has(patch)) return std::nullopt;
    return patches.pole(patch, static_cast<int>(corner));
}

// A missing corner coincides with nothing, which ends the loops of `find_grid` at the last patch.
// The gap is measured on each axis apart, so the distance itself may exceed the tolerance.
bool coincide(std::optional<Vec3> a, std::optional<Vec3> b) {
    constexpr double tolerance = 0.01;
    if (!a || !b) return false;
    const Vec3d gap = *a - *b;
    return std::abs(gap.x) <= tolerance && std::abs(gap.y) <= tolerance &&
           std::abs(gap.z) <= tolerance;
}

// Two shared corners suffice; the poles between them on the common edge are not compared.
bool joins_on_the_right(const Patches& patches, int left, int right) {
    return coincide(lipole(patches, left, Corner::lower_right),
                    lipole(patches, right, Corner::lower_left)) &&
           coincide(lipole(patches, left, Corner::upper_right),
                    lipole(patches, right, Corner::upper_left));
}

bool joins_above(const Patches& patches, int lower, int upper) {
    return coincide(lipole(patches, lower, Corner::upper_left),
                    lipole(patches, upper, Corner::lower_left)) &&
           coincide(lipole(patches, lower, Corner::upper_right),
                    lipole(patches, upper, Corner::lower_right));
}

struct Grid {
    int nu;
    int nv;
};

/// The longest row from patch 0 on, and the whole rows that stand on it.
Grid find_grid(const Patches& patches) {
    int nu = 1;
    while (joins_on_the_right(patches, nu - 1, nu)) ++nu;
    // Each further patch must stand on the one `nu` places earlier. For six patches in two rows of
    // three, nu is 3; patches 3, 4 and 5 join 0, 1 and 2, and `joined` ends at 6.
    int joined = nu;
    while (joins_above(patches, joined - nu, joined)) ++joined;
    // The division drops an unfinished row: with nu 3 and 5 joined patches, nv is 1, and patches 3
    // and 4 are left to begin the next grid.
    return {.nu = nu, .nv = joined / nu};
}

// A direction with 3 patches gets the count 4, then 0, 1, 2 and 3.
void write_breakpoints(TextWriter& output, int patch_count) {
    output.write_list(patch_count + 1);
    for (int i = 0; i <= patch_count; ++i) output.write_list(static_cast<float>(i));
}

void write_patchwork(TextWriter& output, const Patches& patches, Grid grid) {
    write_header(output, {grid.nu, grid.nv, EntityType::PatchworkSurface},
                 {.decimals = 3, .remark = "   *    miss  "});
    write_breakpoints(output, grid.nu);
    write_breakpoints(output, grid.nv);
    for (int patch = 0; patch < grid.nu * grid.nv; ++patch) {
        write_header(output, {side, side, EntityType::BezierPoles},
                     {.decimals = 3, .remark = "   *    "});
        for (int i = 0; i < poles_per_patch; ++i) {
            write_point(output, patches.pole(patch, i), {.width = 10, .decimals = 3});
        }
    }
}

}  // namespace

std::string miss() {
    constexpr int shown_every = 100;

    blank_lines(1);
    console_line(" Interface MISS -> FRAVEL ");
    platform::TextReader input = ask_input(" Nom du fichier SPAC : ");
    require_other_file(patch_file_name, {input.name()});
    DirectFile file = open_patch_file();

    std::int32_t last_record = 1;
    int patch_count = 0;
    while (const auto line = input.next_line()) {
        if (!holds(*line, spac_patch_keyword)) continue;
        const SpacGrid grid = spac_grid(*line, input);
        // Other sizes must stop here: the second pass finds a patch by a stride of 17 records,
        // which fits 16 poles only.
        if (grid.rows != side || grid.poles_per_row != side) input.fail("a patch of 4 by 4 poles");

        file.write(++last_record, side, side, std::int32_t{1}, 0.0F);
        // Writing in reading order puts pole i of row r at index 4 * r + i, the numbering that
        // `Corner` relies on.
        read_spac_poles(input, grid, [&](Vec3 pole) { file.write(++last_record, pole); });
        if (++patch_count % shown_every == 0) {
            show_patch_count(patch_count);
            support::remont();
        }
    }
    show_patch_count(patch_count);
    // Written last, when the number is known. Records that an earlier, longer run left beyond it
    // are not read; without patches it is 1 and `crepatch` finds no grid.
    file.write(1, last_record);
    file.close();
    return input.name();
}

void crepatch(std::string_view spac_file) {
    constexpr std::string_view caption = " Nombre de surfaces dans ce fichier : ";

    console_list("  ");
    TextWriter output = create_output(ask(" Nom du fichier resultat au format FRAVEL : "),
                                      {spac_file, expanded(patch_file_name)});
    console_list("  ");
    console_list(" Reconstitution des surfaces en cours ...      ");
    console_list("  ");

    DirectFile file = open_patch_file();
    std::int32_t last_record = 0;
    file.read(1, "the number of the last record", last_record);

    int grid_count = 0;
    for (Patches patches{file, last_record}; patches.has(0);) {
        const Grid grid = find_grid(patches);
        console_line(
            layout(caption, field_i(++grid_count, 6), field_i(grid.nu, 6), field_i(grid.nv, 6)));
        support::remont();
        write_patchwork(output, patches, grid);
        // After a grid of 3 by 2 at base 2, the next search starts at record 2 + 17 * 6 = 104.
        patches.base = patches.header_record(grid.nu * grid.nv);
    }
    output.close();
    console_line(layout(caption, field_i(grid_count, 6)));
}

}  // namespace fravel::cadconv
