/*
 * Goes through the listed files in two passes: surfaces are converted and registered in the
 * surface base, then limit curves are registered and drawn. The surface pass closes the converted
 * files and the poles; the limit curve pass closes the display and the base, which both passes
 * use, so it has to come last. Readers of an entity return the header that follows it, and that
 * header drives the loop. The scale is shared state: set_scale hands it to the surface and the
 * curves, and a unit record changes it for what is read next.
 */
#include "programs/surfprep/passes.hpp"

#include <optional>

#include "support/run/require.hpp"
#include "support/tool/liunite.hpp"
#include "surface/files/lines.hpp"

namespace fravel::surfprep {
namespace {

using platform::TextReader;
using surface::EntityType;
using surface::li15;
using surface::SurfaceAttributes;

// Passes on the value of a base call once it has succeeded, such as the number of a new entity.
template <class Outcome>
auto stored(Outcome outcome) {
    return support::require_ok(outcome, "$FRVZONE/basepart.bas", "write");
}

bool is_of_type(const NextHeader& header, EntityType type) {
    return header && header->type == type;
}

/// Field 4 of an entity, until the closing of its contour has something to say.
int registration_code(EntryState state) {
    switch (state) {
        case EntryState::surfaces: return 1;
        case EntryState::shown_surfaces: return 0;
        // Both kinds of limit curve files come here.
        default: return 3;
    }
}

}  // namespace

Passes::Passes(const Options& options, Reports& reports)
    : options_(options),
      reports_(reports),
      files_{.planes = surface::PlaneWriter(options.run_mode)},
      surface_(surface::Swap::on, surface::PoleStore("$TMP/pol.tmp"), &reports.info()),
      curves_(options.curves),
      display_(Display::crevisu(reports.drawn_contours())),
      walk_(options.zone_scale, reports) {
    base_.gbmode(support::BaseOpenMode::update);
    // The hook keeps the address of this object, so the object must not be moved or copied while
    // its curves are in use.
    curves_.settings().refuse_far_point = [this](Vec3d point) { display_.require_clear(point); };
}

int Passes::convert_surfaces() {
    // The order gives surfaces that are only shown later numbers in the base than the others.
    for (const EntryState state : {EntryState::surfaces, EntryState::shown_surfaces}) {
        while (std::optional<ListedFile> listed = walk_.ouvsuiv(state)) convert_file(*listed);
    }
    files_.close();
    surface_.poles().close();
    return reports_.surface_count();
}

void Passes::draw_limit_curves() {
    constexpr double chord_tolerance = 0.001;
    // Set after the surfaces are done, as it changes the settings that their curves are read with.
    curves_.settings().chord_tolerance = chord_tolerance;

    // The last surface file may have left the scale of its own unit record.
    set_scale(options_.zone_scale);
    while (std::optional<ListedFile> listed = walk_.ouvsuiv(EntryState::limit_curves)) {
        draw_file(*listed);
        set_scale(options_.zone_scale);
    }
    // Among these files a unit record also holds for those that follow.
    while (std::optional<ListedFile> listed = walk_.ouvsuiv(EntryState::late_limit_curves)) {
        draw_file(*listed);
    }
    display_.close();
    base_.gbfert();
}

void Passes::convert_file(ListedFile& listed) {
    // A unit record holds to the end of its file at most; the next file starts again from the
    // scale of the zone.
    set_scale(options_.zone_scale);
    NextHeader header = li15(listed.file);
    while (header) {
        // New for each entity, so an offset or a reference point does not carry over to the next
        // one.
        SurfaceAttributes attributes;
        header = read_controls(listed.file, header, attributes);
        // The file may end after a control record, which leaves no entity to convert.
        if (header) header = convert_entity(listed, *header, attributes);
    }
}

NextHeader Passes::convert_entity(ListedFile& listed, EntityHeader header,
                                  SurfaceAttributes attributes) {
    // The allowance is the header's value plus that of the listed file: 0.5 and 0.2 give 0.7. The
    // sum is formed first, because the check, the base record and the attributes all use it.
    header.value += listed.factor;
    if (!is_plausible(header.value)) listed.file.fail("an allowance under a million");
    platform::console_list(header.nu, header.nv, code_of(header.type), header.value, "#",
                           reports_.count_surface());
    attributes.value = header.value;
    attributes.number = register_entity(listed, header);
    attributes.scale = scale_;

    Conversion conversion(listed.file, attributes,
                          {options_, reports_, curves_, surface_, display_});
    // Must come before the conversion, whose points are checked and drawn under this number.
    display_.begin_entity(attributes.number, support::EntityKind::surface);
    const NextHeader next = convert(conversion, header, files_);
    display_.end_entity();
    // Overwrites the code from registration_code, but only when the closing has a result to
    // report.
    if (const Closing closing = conversion.closing(); is_reported(closing)) {
        stored(base_.gbecf4(attributes.number, static_cast<int>(closing)));
    }
    return next;
}

void Passes::draw_file(ListedFile& listed) {
    surface::ContourPoints points;
    // Kept outside the loop so that the line shown at the end of the file repeats the last header,
    // with 1 in place of 0.
    EntityHeader header;
    while (true) {
        const NextHeader next = li15(listed.file);
        if (next) {
            header = *next;
            header.value += listed.factor;
        }
        platform::console_list(header.nu, header.nv, code_of(header.type), header.value,
                               next ? 0 : 1);
        if (!next) return;
        if (header.type == EntityType::UnitRecord) {
            read_unit_record(listed.file);
            continue;
        }
        display_.begin_entity(register_entity(listed, header), support::EntityKind::limit_curve);
        // Changed after registration, so the base keeps the type as it was read.
        header = header.in_space();
        points.clear();
        curves_.calcr3(listed.file, header, points);
        // A curve without points is registered but not drawn, and end_entity then writes no end
        // record.
        if (!points.empty()) display_.ecrcon(points, nullptr, Joining::off);
        display_.end_entity();
    }
}

// Takes up to four control records, each at most once and in this fixed order. A header that does
// not match is left for the next test, and an empty one falls through to the end. If both offset
// records occur, the second distance replaces the first.
NextHeader Passes::read_controls(TextReader& file, NextHeader header,
                                 SurfaceAttributes& attributes) {
    if (is_of_type(header, EntityType::UnitRecord)) {
        read_unit_record(file);
        header = li15(file);
    }
    if (is_of_type(header, EntityType::SkipBlock)) {
        read_settings_block(file);
        header = li15(file);
    }
    if (is_of_type(header, EntityType::OffsetRecord)) {
        attributes.offset = read_offset(file);
        header = li15(file);
    }
    if (is_of_type(header, EntityType::OffsetPointRecord)) {
        attributes.offset = read_offset(file);
        Vec3& reference = attributes.reference;
        file.read("the reference of an offset", reference.x, reference.y, reference.z);
        header = li15(file);
    }
    return header;
}

void Passes::read_unit_record(TextReader& file) {
    // Starts from the zone's scale and not from the current one, so unit records do not multiply
    // up: a zone scale of 2 and a factor of 10 give 20, also when the record is repeated.
    set_scale(surface::lirel1(file) * options_.zone_scale);
    if (!support::is_plausible_scale(scale_)) file.fail("a scale factor from 0.001 to 1000");
}

void Passes::read_settings_block(TextReader& file) {
    int flag = 0;
    int line_count = 0;
    file.read("the flag of a settings block", flag);
    file.read("the line count of a settings block", line_count);
    // The lines are skipped unread, which brings the file to the next header; a count of 0 or less
    // skips none.
    for (int line = 0; line < line_count; ++line) file.require_line("a line of a settings block");
    // No step here turns it back on, so the setting also holds for the entities and files that
    // follow.
    if (flag == 1) curves_.settings().power_carrier_reads_uv = false;
}

float Passes::read_offset(TextReader& file) const {
    float distance = 0;
    file.read("an offset distance", distance);
    // Uses the scale in force, which is why read_controls takes the unit record before the
    // offsets.
    distance *= scale_;
    if (!is_plausible(distance)) file.fail("an offset distance under a million");
    return options_.inverts_offsets ? -distance : distance;
}

// The scale has three holders; changing it here alone keeps points, curves and offsets in the same
// unit.
void Passes::set_scale(float scale) {
    scale_ = scale;
    surface_.fixech(scale);
    curves_.fixech(scale);
}

int Passes::register_entity(const ListedFile& listed, const EntityHeader& header) {
    namespace field = support::entity_field;
    constexpr double types_per_entry = 1000;
    const bool is_shown_only = listed.state == EntryState::shown_surfaces;
    const support::EntityKind kind = listed.state == EntryState::surfaces || is_shown_only
                                         ? support::EntityKind::surface
                                         : support::EntityKind::limit_curve;
    support::EntityRecord record;
    record.field(field::kind) = static_cast<float>(kind);
    record.field(field::state) = support::entity_active;
    record.field(field::registration) = static_cast<float>(registration_code(listed.state));
    // Packs two numbers into one field: entry 12 with type code 18 gives 12018. Codes have to stay
    // below 1000 for the two to be told apart.
    record.field(field::group_and_type) =
        static_cast<float>(listed.entry * types_per_entry + code_of(header.type));
    record.field(field::exclusion) = is_shown_only ? support::not_machined : 0;
    record.field(field::allowance) = header.value;

    // The entity is created first, because the record is written under the number that this
    // returns.
    const int entity = stored(base_.gbcrent(kind));
    stored(base_.gbecrec(entity, record));
    return entity;
}

}  // namespace fravel::surfprep
