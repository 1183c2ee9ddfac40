// Typed blocks in the surface store: allocation, access and release.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "surface/store/blocks.hpp"
#include "surface/store/srfalloc.hpp"

namespace fravel::surface {

/// The data words of each store type, its type word included; 0 for a type without a fixed size.
using BlockSizeTable = std::array<int, 41>;

/// The table of block sizes.
[[nodiscard]] constexpr BlockSizeTable inityp() {
    BlockSizeTable sizes{};
    const auto enter = [&sizes]<class... Blocks>(Blocks...) {
        ((sizes[code_of(Blocks::type)] = 1 + sizeof(Blocks) / sizeof(float)), ...);
    };
    enter(RevolutionSurface{}, RuledSurface{}, ArcCurve{}, LineSegment{}, FrameBlock{});
    return sizes;
}

/// The entry of the table for any number.
[[nodiscard]] int block_size(StoreType type);

/// The data words of a composite curve.
[[nodiscard]] constexpr std::int64_t composite_size(std::int64_t member_count) {
    return 3 * member_count + 4;
}

/// Allocates a block of a type with a fixed size and marks it. Fatal when the store is full.
[[nodiscard]] StoreBlock alltyp(SurfaceStore& store, StoreType type);

/// Allocates a composite curve without members yet; nothing when it does not fit.
[[nodiscard]] std::optional<StoreBlock> allocate_composite(SurfaceStore& store, int member_count);

/// Makes the curve the composite's next member, number `index` from 0, and extends the range.
void append_member(SurfaceStore& store, StoreBlock composite, int index, StoreBlock curve);

[[nodiscard]] CompositeMember member_of(const SurfaceStore& store, StoreBlock composite, int index);

/// The type of a block.
[[nodiscard]] StoreType typblc(const SurfaceStore& store, StoreBlock block);

/// The type of a block; fatal when the address is not positive.
[[nodiscard]] StoreType btbtyp(const SurfaceStore& store, StoreBlock block);

/// Fatal when the block is of another type.
void chktpb(const SurfaceStore& store, StoreBlock block, StoreType expected);

/// The contents of a block, whose type is checked.
template <class Block>
[[nodiscard]] Block get_block(const SurfaceStore& store, StoreBlock block) {
    chktpb(store, block, Block::type);
    Block contents;
    std::memcpy(static_cast<void*>(&contents), &store.data(block)[1], sizeof contents);
    return contents;
}

template <class Block>
void put_block(SurfaceStore& store, StoreBlock block, const Block& contents) {
    chktpb(store, block, Block::type);
    std::memcpy(&store.data(block)[1], &contents, sizeof contents);
}

/// The parameter range of an arc, a segment or a composite curve.
[[nodiscard]] Range prmcrb(const SurfaceStore& store, StoreBlock curve);

/// The two ranges that a surface block holds; those of a ruled surface belong to its two curves.
[[nodiscard]] ParameterBox prmsrf(const SurfaceStore& store, StoreBlock surface);

/// The entity value of a surface.
[[nodiscard]] float valsrf(const SurfaceStore& store, StoreBlock surface);
void set_value(SurfaceStore& store, StoreBlock surface, float value);

/// Releases an entity of any type but a segment, with all its parts. A free block is left alone.
void libblc(SurfaceStore& store, StoreBlock block);

/// Releases a surface of revolution and its generatrix.
void librev(SurfaceStore& store, StoreBlock block);

/// Releases a ruled surface and its two curves.
void libreg(SurfaceStore& store, StoreBlock block);

/// Releases a curve, composite or not.
void libcrb(SurfaceStore& store, StoreBlock block);

/// Releases an arc or a segment.
void lbcsmp(SurfaceStore& store, StoreBlock block);

/// Releases a composite curve and its members.
void lbccmp(SurfaceStore& store, StoreBlock block);

/// Releases an arc and its frame.
void libarc(SurfaceStore& store, StoreBlock block);

/// Releases a segment.
void libseg(SurfaceStore& store, StoreBlock block);

/// Releases a frame.
void librep(SurfaceStore& store, StoreBlock block);

}  // namespace fravel::surface
