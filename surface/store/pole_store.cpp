/*
 * Holds the poles of a NURBS grid by index and those of patches by number, each in its own vector,
 * with one scratch file for what exceeds the memory limit. Both kinds use the same records of that
 * file, so a store serves one surface at a time.
 */
#include "surface/store/pole_store.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

#include "foundation/names/forfile.hpp"
#include "foundation/space/separator.hpp"
#include "platform/io/stop.hpp"
#include "platform/os/filesystem.hpp"
#include "surface/shapes/reading.hpp"

namespace fravel::surface {
namespace {

constexpr std::size_t overflow_record_length = 24;

/// NURBS poles beyond this many take the records from 1 on; patch poles from this number on take
/// the record of their number.
constexpr int poles_in_memory = 100000;

// Index 100000 takes record 1, index 100001 record 2.
std::int64_t overflow_record(std::size_t index) {
    return static_cast<std::int64_t>(index) - poles_in_memory + 1;
}

}  // namespace

PoleStore::PoleStore(std::string_view overflow_name) {
    const std::string name = foundation::ff_resolve_f(overflow_name).text;
    if (platform::vacate_name(name)) {
        overflow_ =
            platform::DirectFile::open(name, platform::Access::create, overflow_record_length);
    }
    // Reached with `overflow_` still empty when the name could not be vacated.
    if (!overflow_) throw platform::IoError(name, "cannot create");
}

void PoleStore::lipolf(int nu, int nv, platform::TextReader& file) {
    // The product is taken in 64 bits, where two ints cannot overflow. A pole needs more than one
    // byte of text, so a count above the bytes left is refused before the old grid is dropped.
    const std::int64_t count = std::int64_t{nu} * nv;
    if (nu < 1 || nv < 1 || count > file.bytes_left()) {
        file.fail("pole counts that the file can hold");
    }
    begin_grid(nu, nv);
    for (std::int64_t index = 0; index < count; ++index) store(index, read_weighted_pole(file));
}

int PoleStore::lipold(int nu, int nv, platform::DirectFile& file, int last_record) {
    const std::int64_t count = std::int64_t{nu} * nv;
    if (nu < 1 || nv < 1 || count > file.record_count() - last_record) {
        file.fail(last_record, "pole counts that the file can hold");
    }
    begin_grid(nu, nv);
    for (std::int64_t index = 0; index < count; ++index) {
        WeightedPole pole;
        file.read(++last_record, "a pole", pole);
        if (!is_plausible(pole.point) || !std::isfinite(pole.weight)) {
            file.fail(last_record, "a pole");
        }
        store(index, pole);
    }
    return last_record;
}

// `store` appends, so poles left from the previous grid would shift the new ones. `nu_` is the
// stride that `polget` uses.
void PoleStore::begin_grid(int nu, int nv) {
    nu_ = nu;
    nv_ = nv;
    grid_.clear();
}

// Indices must come from 0 upwards without gaps: `push_back` ignores the index, while `polget`
// relies on it.
void PoleStore::store(std::size_t index, WeightedPole pole) {
    if (overflow_ && index >= poles_in_memory) {
        overflow_->write(overflow_record(index), pole);
    } else {
        grid_.push_back(pole);
    }
}

WeightedPole PoleStore::spilled_pole(std::size_t index) const {
    // An index below the limit that is not in `grid_` was never stored, so there is no record to
    // look for.
    if (!overflow_ || index < poles_in_memory) throw std::out_of_range("no such NURBS pole");
    WeightedPole pole;
    overflow_->read(overflow_record(index), "a pole", pole);
    return pole;
}

bool PoleStore::spills_patch_pole(int number) const {
    return overflow_ && number >= poles_in_memory;
}

void PoleStore::ecpold(Vec3d pole, int number) {
    if (spills_patch_pole(number)) return overflow_->write(number, pole);
    // Numbers may arrive in any order; the vector grows to the highest one.
    if (number > std::ssize(patch_poles_)) patch_poles_.resize(number);
    patch_poles_.at(number - 1) = pole;
}

Vec3d PoleStore::chpold(int number) const {
    // The same test as in `ecpold`, so that a pole is sought where it was put.
    if (!spills_patch_pole(number)) return patch_poles_.at(number - 1);
    Vec3d pole;
    overflow_->read(number, "a pole", pole);
    return pole;
}

void PoleStore::close() {
    // Without the file, later poles stay in memory, and those already spilled can no longer be
    // read.
    if (overflow_) overflow_->close();
    overflow_.reset();
}

}  // namespace fravel::surface
