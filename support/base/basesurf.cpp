// The entity file basepart.bas.
#include "support/base/basesurf.hpp"

#include "platform/io/list_directed.hpp"
#include "support/run/require.hpp"

namespace fravel::support {

// Once the file is open this returns at once. The counts stay as the last opening or gbcrent left
// them, and a mode set since then takes effect only after the file is closed.
WfError SurfaceBase::gbouv() {
    if (entities_.is_open()) return WF_OK;
    WfError error = entities_.open(mode_);
    if (error) return error;

    if (entities_.stored() == 0 && entities_.is_writable()) error = write_empty_base();
    if (!error) error = count_entities();
    // The next call takes an open file for a counted one, so a base that could not be counted must
    // not stay open.
    if (error) static_cast<void>(entities_.close());
    return error;
}

// Writes records 1 to 9 as zeros, except for the header's record count of 9. The loop of
// count_entities then has nothing to visit, and the first gbcrent appends record 10.
WfError SurfaceBase::write_empty_base() {
    constexpr int last_reserved = first_entity_record - 1;
    for (int record = header_record; record <= last_reserved; ++record) {
        BaseRecord values;
        if (record == header_record) values.field(header_field::record_count) = last_reserved;
        if (const WfError error = entities_.write(record, values.fields)) return error;
    }
    return WF_OK;
}

// Counts surfaces and limit curves from the entities themselves; of the header only the record
// count is used.
WfError SurfaceBase::count_entities() {
    BaseRecord values;
    if (const WfError error = entities_.read(header_record, values.fields)) return error;
    last_record_ = values.integer(header_field::record_count);
    if (last_record_ < first_entity_record - 1) return WF_READERR;

    surfaces_ = limit_curves_ = 0;
    for (int entity = first_entity_record; entity <= last_record_; ++entity) {
        if (const WfError error = entities_.read(entity, values.fields)) return error;
        const auto kind = static_cast<EntityKind>(values.integer(entity_field::kind));
        if (kind == EntityKind::surface) ++surfaces_;
        if (kind == EntityKind::limit_curve) ++limit_curves_;
    }
    return WF_OK;
}

void SurfaceBase::close(BaseFile& file) {
    if (const WfError error = file.close()) fail_io(error, file.path(), "close");
}

void SurfaceBase::gbferpa() {
    close(entities_);
}

void SurfaceBase::gbfert() {
    for (SideFile& side_file : sides_) close(side_file.file);
    gbferpa();
}

Result<int> SurfaceBase::gbverf(int record) {
    if (const WfError error = gbouv()) return error;
    return record;
}

Result<BaseRecord> SurfaceBase::gblirec(int record) {
    if (const WfError error = gbouv()) return error;
    if (record > last_record_) return GB_REFUSED;
    BaseRecord values;
    if (const WfError error = entities_.read(record, values.fields)) return error;
    return values;
}

WfError SurfaceBase::gbecrec(int record, const BaseRecord& values) {
    if (const WfError error = gbouv()) return error;
    // A rewrite cannot extend the base. gbcrent writes past the last record directly, since this
    // check would refuse it.
    if (record > last_record_) return GB_REFUSED;
    return entities_.write(record, values.fields);
}

Result<int> SurfaceBase::gbcrent(EntityKind kind) {
    // The mode must be set before gblirec opens the file. A base that is already open keeps the
    // mode it was opened with.
    if (!entities_.is_open()) gbmode(BaseOpenMode::update);
    // The header is read whole because fields 8 to 12 hold the counts of the side files, which the
    // rewrite below must carry over.
    Result<BaseHeader> header = gblirec(header_record);
    if (!header) return header.error();
    if (kind != EntityKind::surface && kind != EntityKind::limit_curve) {
        platform::console_list("Unknown entity type");
        return GB_REFUSED;
    }

    EntityRecord entity;
    entity.field(entity_field::kind) = static_cast<float>(kind);
    if (const WfError error = entities_.write(last_record_ + 1, entity.fields)) return error;
    // Counted only once the record is written, so a failed write leaves the counts as they were.
    // In a new base the first surface makes them 10 and 1.
    ++last_record_;
    ++(kind == EntityKind::surface ? surfaces_ : limit_curves_);

    header->field(header_field::record_count) = static_cast<float>(last_record_);
    header->field(header_field::surface_count) = static_cast<float>(surfaces_);
    header->field(header_field::limit_curve_count) = static_cast<float>(limit_curves_);
    if (const WfError error = gbecrec(header_record, *header)) return error;
    return last_record_;
}

Result<FieldValue> SurfaceBase::gblich(int record, int field) {
    const Result<BaseRecord> values = gblirec(record);
    if (!values) return values.error();
    // Field 10 alone is just the high part of a split number, so no real is given for it; the
    // integer is already joined with field 12.
    return FieldValue{values->integer(field),
                      field == entity_field::patches_high ? 0 : values->field(field)};
}

Result<int> SurfaceBase::integer_field(int record, int field) {
    const Result<FieldValue> value = gblich(record, field);
    if (!value) return value.error();
    return value->integer;
}

Result<float> SurfaceBase::gblif7(int entity) {
    const Result<FieldValue> value = gblich(entity, entity_field::allowance);
    if (!value) return value.error();
    return value->real;
}

// Reads the whole record, changes one field and writes it all back. A field number outside 1 to 12
// throws std::out_of_range from the array.
WfError SurfaceBase::gbecch(int record, int field, float value) {
    Result<BaseRecord> values = gblirec(record);
    if (!values) return values.error();
    values->field(field) = value;
    return gbecrec(record, *values);
}

WfError SurfaceBase::gbecpt(int record, SplitNumber number) {
    if (const WfError error = gbecch(record, entity_field::patches_high, number.high)) return error;
    return gbecch(record, entity_field::patches_low, number.low);
}

}  // namespace fravel::support
