// The surface base: the work zone's register of the part's surfaces and limit curves
// (basepart.bas), with side files for their polylines, patches, faces and boxes. An entity is named
// by its record number. docs/files.md gives the layouts.
#pragma once

#include <array>

#include "foundation/diagnostics/error_codes.hpp"
#include "support/base/base_file.hpp"
#include "support/base/base_record.hpp"
#include "support/base/side_list.hpp"

namespace fravel::support {

/// One field of a record, read both ways. The real of field 10 is 0.
struct FieldValue {
    int integer;
    float real;
};

/// Which of the active entities a box takes.
enum class BoxFilter { machined_only = 1, all = 2 };

/// The start of a running box: any point widens it.
[[nodiscard]] constexpr Box gbencin() {
    return {{9999999, -9999999}, {9999999, -9999999}, {9999999, -9999999}};
}

/// Widens a running box by a point.
constexpr void gbencaj(Box& box, Vec3 point) {
    box.include(point);
}

/// A run's access to the base. Each file opens on first need and stays open until it is closed.
///
/// Errors are `GB_REFUSED` or those of the record files; an operation that returns no code throws
/// `platform::IoError` instead. Writes are buffered: a run that changed the base calls `gbfert`
/// before anything vouches for it.
class SurfaceBase {
    using enum SideFileKind;

public:
    /// Sets the mode of every file opened from now on; at first it is `read`.
    void gbmode(BaseOpenMode mode) { mode_ = mode; }

    /// Opens basepart.bas, unless it is open.
    WfError gbouv();

    /// Closes basepart.bas.
    void gbferpa();

    /// Closes every file.
    void gbfert();

    // Records of basepart.bas.

    /// The number of the last record: the entities are `first_entity_record` to this one.
    Result<int> last_record() { return gblihd(header_field::record_count); }

    /// The record number itself, once the base is open.
    Result<int> gbverf(int record);

    /// Reads a record.
    Result<BaseRecord> gblirec(int record);

    /// Rewrites a record.
    WfError gbecrec(int record, const BaseRecord& values);

    /// Appends an entity of zeros and returns its number. A base not yet open opens for update.
    Result<int> gbcrent(EntityKind kind);

    /// Reads one field of a record.
    Result<FieldValue> gblich(int record, int field);

    /// Sets one field of a record.
    WfError gbecch(int record, int field, float value);

    /// Sets fields 10 and 12 of a record.
    WfError gbecpt(int record, SplitNumber number);

    /// Reads one field of the header.
    Result<int> gblihd(int field) { return integer_field(header_record, field); }

    /// Set an entity's state, registration code, group x 1000 + type, exclusion and allowance.
    WfError gbecf3(int entity, int value) { return gbecch(entity, 3, static_cast<float>(value)); }
    WfError gbecf4(int entity, int value) { return gbecch(entity, 4, static_cast<float>(value)); }
    WfError gbecf5(int entity, int value) { return gbecch(entity, 5, static_cast<float>(value)); }
    WfError gbecf6(int entity, int value) { return gbecch(entity, 6, static_cast<float>(value)); }
    WfError gbecf7(int entity, float value) { return gbecch(entity, 7, value); }

    /// Read the same fields.
    Result<int> gblif3(int entity) { return integer_field(entity, 3); }
    Result<int> gblif4(int entity) { return integer_field(entity, 4); }
    Result<int> gblif5(int entity) { return integer_field(entity, 5); }
    Result<int> gblif6(int entity) { return integer_field(entity, 6); }
    Result<float> gblif7(int entity);

    /// Read where an entity's list begins in each side file; 0 when it has none.
    Result<int> gblif8(int entity) { return integer_field(entity, 8); }
    Result<int> gblif9(int entity) { return integer_field(entity, 9); }
    Result<int> gblif10(int entity) { return integer_field(entity, 10); }
    Result<int> gblif11(int entity) { return integer_field(entity, 11); }

    // Side files. A writer calls `gbfinsf` for an entity, `gbajsf` for each record of its list, and
    // `gbhdsf` after the last entity. Counts and lists are for the kinds 8 to 11.

    /// Opens a side file, unless it is open. For update, a last list left open is terminated.
    WfError gbouvsf(SideFileKind kind);

    /// The number of records of an open side file.
    [[nodiscard]] int gbnbsf(SideFileKind kind) const { return side(kind).count; }

    /// Counts one more record and returns the new count.
    int gbincsf(SideFileKind kind) { return ++side(kind).count; }

    /// The unit number of a side file; 0 when it is not open.
    [[nodiscard]] int gbunsf(SideFileKind kind) const { return side(kind).file.unit_number(); }

    /// Begins an entity's list: appends a terminator and points the entity at the next record.
    WfError gbfinsf(int entity, SideFileKind kind);

    /// Appends one record.
    void gbajsf(SideFileKind kind, SidePoint record);

    /// Terminates the last list, if it is open, and stores the file's record count in the header.
    void gbhdsf(SideFileKind kind);

    /// Reads one record; `WF_NOTFOUND` when the file has no such record.
    Result<SidePoint> gblisf(SideFileKind kind, int record);

    /// The list that begins at a record other than 0.
    [[nodiscard]] SideList list(SideFileKind kind, int first_record);

    /// Reads an entity's box.
    Result<EntityBox> gblidm(int entity);

    /// Writes an entity's box. One that is not usable sets the entity's state to 2.
    WfError gbecdm(int entity, const EntityBox& box);

    /// Open each side file.
    WfError gbouvvi() { return gbouvsf(display_polylines); }
    WfError gbouvub() { return gbouvsf(machining_polylines); }
    WfError gbouvus() { return gbouvsf(machining_patches); }
    WfError gbouvfa() { return gbouvsf(display_faces); }
    WfError gbouvdm() { return gbouvsf(boxes); }

    /// Close each side file.
    WfError gbfervi() { return side(display_polylines).file.close(); }
    WfError gbferub() { return side(machining_polylines).file.close(); }
    WfError gbferus() { return side(machining_patches).file.close(); }
    WfError gbferfa() { return side(display_faces).file.close(); }
    WfError gbferdm() { return side(boxes).file.close(); }

    /// `gbfinsf` of each side file.
    WfError gbfinvi(int entity) { return gbfinsf(entity, display_polylines); }
    WfError gbfinub(int entity) { return gbfinsf(entity, machining_polylines); }
    WfError gbfinus(int entity) { return gbfinsf(entity, machining_patches); }
    WfError gbfinfa(int entity) { return gbfinsf(entity, display_faces); }

    /// `gbajsf` of each side file.
    void gbajvi(SidePoint record) { gbajsf(display_polylines, record); }
    void gbajub(SidePoint record) { gbajsf(machining_polylines, record); }
    void gbajus(SidePoint record) { gbajsf(machining_patches, record); }
    void gbajfa(SidePoint record) { gbajsf(display_faces, record); }

    /// `gbhdsf` of each side file.
    void gbhdvi() { gbhdsf(display_polylines); }
    void gbhdub() { gbhdsf(machining_polylines); }
    void gbhdus() { gbhdsf(machining_patches); }
    void gbhdfa() { gbhdsf(display_faces); }

    /// `gblisf` of each side file.
    Result<SidePoint> gblivi(int record) { return gblisf(display_polylines, record); }
    Result<SidePoint> gbliub(int record) { return gblisf(machining_polylines, record); }
    Result<SidePoint> gblius(int record) { return gblisf(machining_patches, record); }
    Result<SidePoint> gblifa(int record) { return gblisf(display_faces, record); }

    // Queries. Boxes are in the calculation frame. A base that does not open gives an empty answer.

    /// The box around the stored boxes of the active entities that are displayed, else
    /// `box_of_nothing`. Closes basepart.bas and basedim.bas.
    [[nodiscard]] Box gbencdm(BoxFilter filter);

    /// The box around the display points of the active entities, else `gbencin`. Closes every file.
    [[nodiscard]] Box gbenc(BoxFilter filter);

    /// As `gbenc`, for one entity in whatever state.
    [[nodiscard]] Box gbence(int entity);

    /// The running box widened by an entity's display polylines, taken as points of `frame`.
    [[nodiscard]] Box gbencvi(int entity, int frame, Box box);

    /// The running box widened by an entity's display faces, taken as points of `frame`.
    [[nodiscard]] Box gbencfa(int entity, int frame, Box box);

    /// The range of the unscaled allowances of the active entities that are displayed and machined;
    /// 99999 to -99999 without any.
    [[nodiscard]] Interval gbmxf7();

    /// Set the allowance, or the state, of every entity of a group. They leave the mode at
    /// `update`, and basepart.bas and basedim.bas closed.
    void gbgrf7(int group, float allowance);
    void gbgrf3(int group, int state);

    /// Withdraw a group, or make it active again.
    void gbgret3(int group) { gbgrf3(group, entity_withdrawn); }
    void gbgret1(int group) { gbgrf3(group, entity_active); }

private:
    struct SideFile {
        BaseFile file;
        int count = 0;
        int last_list = 0;  ///< Where the list begun last begins.
    };

    static std::size_t index_of(SideFileKind kind) {
        return static_cast<std::size_t>(kind) - static_cast<std::size_t>(display_polylines);
    }
    SideFile& side(SideFileKind kind) { return sides_.at(index_of(kind)); }
    [[nodiscard]] const SideFile& side(SideFileKind kind) const {
        return sides_.at(index_of(kind));
    }

    static void close(BaseFile& file);
    WfError write_empty_base();
    WfError count_entities();
    Result<int> integer_field(int record, int field);
    WfError store_record_number(int record, SideFileKind kind, int number);
    WfError take_up_lists(SideFileKind kind);
    WfError append(SideFileKind kind, SidePoint record);
    WfError terminate_and_count(SideFileKind kind);
    void require_open(SideFileKind kind);
    EntityRecord require_entity(int entity);
    Box with_display_points(int entity, const Box& box);
    template <class Visit>
    void each_entity(Visit visit);
    void set_group_field(int group, int field, float value);
    void close_entities_and_boxes();

    BaseOpenMode mode_ = BaseOpenMode::read;
    BaseFile entities_{"basepart.bas", "12R"};
    std::array<SideFile, 5> sides_{{{{"basevisu.bas", "3R"}},
                                    {{"baseusib.bas", "3R"}},
                                    {{"baseusis.bas", "3R"}},
                                    {{"baseface.bas", "3R"}},
                                    {{"basedim.bas", "6R"}}}};
    int last_record_ = 0;
    int surfaces_ = 0;
    int limit_curves_ = 0;
};

}  // namespace fravel::support
