/*
 * Creates, fills and releases the typed blocks of the surface store. The first data word selects
 * the release routine, which follows the block's references to the parts it owns, frees these and
 * then frees the block itself. A part lies at its owner's address plus the reference, so a
 * reference has meaning only together with its owner. Composites are filled member by member, in
 * order.
 */
#include "surface/store/srfblall.hpp"

#include <cmath>
#include <span>

#include "support/run/errfuns.hpp"

namespace fravel::surface {
namespace {

using support::errfat;

constexpr BlockSizeTable block_sizes = inityp();

/// Where a member's three words begin among the data words of its composite.
std::size_t member_offset(int index) {
    // A composite of `index` members ends where the member of that index begins.
    return static_cast<std::size_t>(composite_size(index));
}

void release_curve(SurfaceStore& store, StoreBlock owner, float reference) {
    // Zero and negative references designate nothing in the store. With the owner at 100, a
    // reference of 45 releases block 145, and one of -103 releases nothing.
    if (whole(reference) > 0) libcrb(store, owner + whole(reference));
}

}  // namespace

// 0 stands for a code outside the table; `alltyp` reports it as unknown.
int block_size(StoreType type) {
    const int code = code_of(type);
    return code >= 0 && code < std::ssize(block_sizes) ? block_sizes[code] : 0;
}

StoreBlock alltyp(SurfaceStore& store, StoreType type) {
    const int size = block_size(type);
    if (size == 0) errfat("alltyp", "type % unknown", {code_of(type)});
    const std::optional<StoreBlock> block = store.allblc(size);
    if (!block) errfat("alltyp", "Not enough memory for type % (%)", {code_of(type), size});
    // The other words keep whatever the store held there. They must be filled before the block is
    // released, since release follows the references in them.
    store.data(*block).front() = static_cast<float>(code_of(type));
    return *block;
}

std::optional<StoreBlock> allocate_composite(SurfaceStore& store, int member_count) {
    // Bounding the count first keeps the size computed from it small.
    if (member_count < 0 || member_count > SurfaceStore::end_block) return std::nullopt;
    const auto block = store.allblc(static_cast<int>(composite_size(member_count)));
    if (!block) return std::nullopt;
    store.data(*block).front() = static_cast<float>(code_of(StoreType::CompositeCurve));
    // The count is final from the start, and `lbccmp` walks that many members, so each must be
    // appended before the composite is released.
    put_block(store, *block, CompositeCurve{{0, 0}, static_cast<float>(member_count)});
    return block;
}

void append_member(SurfaceStore& store, StoreBlock composite, int index, StoreBlock curve) {
    // Members must be appended in order, as each starts where the one before ends. Spans of 2 and
    // -3 give ends of 2 and 5, and the chain's range becomes 0 to 5.
    const double start = index == 0 ? 0 : member_of(store, composite, index - 1).end;
    // A member whose own parameter runs backwards still lengthens the chain.
    const auto end = static_cast<float>(start + std::abs(prmcrb(store, curve).span()));

    const std::span<float> words = store.data(composite).subspan(member_offset(index), 3);
    // The curve must lie above its composite: a reference that is not positive would be taken for
    // a simple curve outside the store.
    words[0] = static_cast<float>(curve - composite);
    words[1] = static_cast<float>(code_of(typblc(store, curve)));
    words[2] = end;

    auto chain = get_block<CompositeCurve>(store, composite);
    chain.range = {0, end};
    put_block(store, composite, chain);
}

CompositeMember member_of(const SurfaceStore& store, StoreBlock composite, int index) {
    const std::span<const float> words = store.data(composite).subspan(member_offset(index), 3);
    return {words[0], words[1], words[2]};
}

StoreType typblc(const SurfaceStore& store, StoreBlock block) {
    // A word that `whole` cannot hold gives 0, which matches no enumerator and so reaches the
    // error branches of the callers.
    return StoreType{whole(store.data(block).front())};
}

StoreType btbtyp(const SurfaceStore& store, StoreBlock block) {
    if (block <= 0) errfat("btbtyp", "Invalid address: %", {block});
    return typblc(store, block);
}

void chktpb(const SurfaceStore& store, StoreBlock block, StoreType expected) {
    const StoreType type = btbtyp(store, block);
    if (type != expected) errfat("chktpb", "Bloc type % <> %", {code_of(type), code_of(expected)});
}

Range prmcrb(const SurfaceStore& store, StoreBlock curve) {
    const std::span<const float> words = store.data(curve);
    // Arcs, segments and composites all have their range directly after the type word, so one read
    // serves the three.
    return {words[1], words[2]};
}

ParameterBox prmsrf(const SurfaceStore& store, StoreBlock surface) {
    const std::span<const float> words = store.data(surface);
    // Word 1 is the value in both kinds of surface. For a ruled surface, the four words after it
    // are the ranges of its two curves, not a u and a v range.
    return {{words[2], words[3]}, {words[4], words[5]}};
}

float valsrf(const SurfaceStore& store, StoreBlock surface) {
    return store.data(surface)[1];
}

void set_value(SurfaceStore& store, StoreBlock surface, float value) {
    store.data(surface)[1] = value;
}

void libblc(SurfaceStore& store, StoreBlock block) {
    // A block already free is left alone. The sign is tested first because `blclib` uses the
    // address as an index; `btbtyp` then reports an address that is not positive.
    if (block > 0 && store.blclib(block)) return;
    switch (const StoreType type = btbtyp(store, block)) {
        case StoreType::RevolutionSurface: return librev(store, block);
        case StoreType::RuledSurface: return libreg(store, block);
        case StoreType::ArcCurve: return libarc(store, block);
        case StoreType::CompositeCurve: return lbccmp(store, block);
        case StoreType::FrameBlock: return librep(store, block);
        default: errfat("libblc", "type % unknown @%", {code_of(type), block});
    }
}

void librev(SurfaceStore& store, StoreBlock block) {
    // The generatrix goes first, while the owner's header is still valid: `relblc` may merge the
    // owner into a lower block.
    release_curve(store, block, get_block<RevolutionSurface>(store, block).generatrix);
    store.relblc(block);
}

void libreg(SurfaceStore& store, StoreBlock block) {
    const auto ruled = get_block<RuledSurface>(store, block);
    // `ruled` is a copy, so releasing the first curve cannot disturb the second reference.
    for (const float curve : ruled.curves) release_curve(store, block, curve);
    store.relblc(block);
}

void libcrb(SurfaceStore& store, StoreBlock block) {
    if (btbtyp(store, block) == StoreType::CompositeCurve) return lbccmp(store, block);
    lbcsmp(store, block);
}

void lbcsmp(SurfaceStore& store, StoreBlock block) {
    switch (const StoreType type = btbtyp(store, block)) {
        case StoreType::ArcCurve: return libarc(store, block);
        case StoreType::LineSegment: return libseg(store, block);
        default: errfat("lbcsmp", "Unknown simple curve type: %", {code_of(type)});
    }
}

void lbccmp(SurfaceStore& store, StoreBlock block) {
    const int count = whole(get_block<CompositeCurve>(store, block).member_count);
    for (int index = 0; index < count; ++index) {
        const int reference = whole(member_of(store, block, index).curve);
        if (reference <= 0) continue;
        // Composites do not nest, so a release goes no deeper than member and frame.
        if (btbtyp(store, block + reference) == StoreType::CompositeCurve) {
            errfat("lbccmp", "Composite curve @% in a composite curve @%", {index + 1, block});
        }
        lbcsmp(store, block + reference);
    }
    // Last, because `member_of` reads the references from this block.
    store.relblc(block);
}

void libarc(SurfaceStore& store, StoreBlock block) {
    const int frame = whole(get_block<ArcCurve>(store, block).frame);
    // Here 0 alone means no part: an arc at 50 with its frame at 60 holds 10.
    if (frame != 0) librep(store, block + frame);
    store.relblc(block);
}

void libseg(SurfaceStore& store, StoreBlock block) {
    store.relblc(block);
}

// A frame holds no references, so there is nothing else to release.
void librep(SurfaceStore& store, StoreBlock block) {
    store.relblc(block);
}

}  // namespace fravel::surface
