/*
 * Stores a NURBS surface as a run of consecutive records and rebuilds it from them. Both functions
 * take the last record already used and step forward before each access, so their sequences must
 * match record for record. With 3 by 2 poles after record 0, the counts are record 1, the poles 2
 * to 7 and the degrees 8.
 */
#include "surface/store/nurbs.hpp"

#include <cstdint>
#include <initializer_list>

namespace fravel::surface {

int ecnurb(platform::DirectFile& file, int last_record, const NurbsDescription& nurbs,
           const PoleStore& poles) {
    const NurbsDirection& u = nurbs.u;
    const NurbsDirection& v = nurbs.v;
    int record = last_record;
    file.write(++record, u.pole_count, v.pole_count);
    // u runs fastest because `lipold` numbers the records it reads as j * nu + i.
    for (int j = 0; j < v.pole_count; ++j) {
        for (int i = 0; i < u.pole_count; ++i) file.write(++record, poles.polget(i, j));
    }
    file.write(++record, u.degree, v.degree);
    file.write(++record, u.rational_flag, v.rational_flag);
    file.write(++record, u.range);
    file.write(++record, v.range);
    for (const NurbsDirection* direction : {&u, &v}) {
        file.write(++record, static_cast<std::int32_t>(direction->knots.size()));
        for (const float knot : direction->knots) file.write(++record, knot);
    }
    return record;
}

NurbsDescription read_nurbs_records(platform::DirectFile& file, int last_record, PoleStore& poles) {
    if (last_record < 0 || last_record >= file.record_count()) {
        // Widened before the addition, which could overflow an int.
        file.fail(std::int64_t{last_record} + 1, "a NURBS surface");
    }
    NurbsDescription nurbs;
    NurbsDirection& u = nurbs.u;
    NurbsDirection& v = nurbs.v;
    int record = last_record;
    file.read(++record, "the pole counts", u.pole_count, v.pole_count);
    record = poles.lipold(u.pole_count, v.pole_count, file, record);
    file.read(++record, "the degrees", u.degree, v.degree);
    file.read(++record, "the rational flags", u.rational_flag, v.rational_flag);
    file.read(++record, "the u range", u.range);
    file.read(++record, "the v range", v.range);
    for (NurbsDirection* direction : {&u, &v}) {
        std::int32_t count = 0;
        file.read(++record, "a knot count", count);
        // Each knot takes one record, so a count beyond the records left is refused before
        // `resize` allocates for it.
        if (count < 0 || count > file.record_count() - record) file.fail(record, "a knot count");
        direction->knots.resize(count);
        for (float& knot : direction->knots) file.read(++record, "a knot", knot);
        // Possible only now that the pole count and the degree are known; `covered` indexes the
        // knots by both.
        if (!direction->is_sound()) file.fail(record, "knots that fit the poles and the degree");
    }
    return nurbs;
}

}  // namespace fravel::surface
