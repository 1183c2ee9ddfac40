/*
 * A first-fit allocator inside one array of floats. Each block starts with a header word that
 * packs two 16-bit links, and the sign of the next link tells whether the block is free. Sizes are
 * not stored: they follow from the distance to the next block. `allblc` splits a free block and
 * `relblc` merges it back with free neighbours, so the chain always tiles the words from 1 to the
 * end block.
 */
#include "surface/store/srfalloc.hpp"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/io/layout.hpp"
#include "platform/io/list_directed.hpp"
#include "support/run/errfuns.hpp"

namespace fravel::surface {
namespace {

using platform::field_f;
using platform::field_i;

// Address 0 means no neighbour, so word 0 never holds a header.
constexpr StoreBlock first_block = 1;

/// A smaller rest would not be worth a block of its own: a header and three data words.
constexpr int smallest_remainder = 4;

/// The bits of a header word. They are no real, so they are only ever copied as bytes.
struct HeaderWord {
    // 16 bits reach 32767, enough for the end block's address, negated or not.
    std::int16_t previous;
    std::int16_t next;
};
static_assert(sizeof(HeaderWord) == sizeof(float));

}  // namespace

void SurfaceStore::iniblc() {
    words_.assign(end_block + 1, 0.0F);
    // The single free block has 5000 - 1 - 1 = 4998 data words. The end block's next link of 0 is
    // not positive, so it counts as in use and is never allocated or merged.
    setlnk(first_block, {0, end_block});
    setlnk(end_block, {first_block, 0});
}

std::optional<StoreBlock> SurfaceStore::allblc(int word_count) {
    assert(word_count >= 0);
    const auto needed = static_cast<std::size_t>(word_count);
    StoreBlock block = first_block;
    while (block != end_block && !(blclib(block) && room(block) >= needed)) {
        block = lnkabs(block).next;
    }
    if (block == end_block) return std::nullopt;

    // Taking 10 words from the empty store leaves block 1 with 10 and a remainder at 12 with 4987.
    // When fewer than 4 words would be left over, the block keeps them and is larger than asked.
    if (room(block) - needed >= smallest_remainder) {
        const Links links = lnkabs(block);
        const StoreBlock remainder = block + word_count + 1;
        // Written with `setlnk` because this word still holds old data, from which `putlnk` would
        // read a false state. The positive link makes the remainder free.
        setlnk(remainder, {block, links.next});
        putlnk(links.next, {remainder, lnkabs(links.next).next});
        putlnk(block, {links.previous, remainder});
    }
    setetb(block, BlockState::in_use);
    return block;
}

void SurfaceStore::relblc(StoreBlock block) {
    assert(block != end_block);
    setetb(block, BlockState::free);
    const Links links = lnkabs(block);
    // The next block goes first: this keeps `block` a valid header for the second merge. In the
    // other order, the next block would point back to the previous one, and `CATBLC` would stop
    // the program.
    if (blclib(links.next)) CATBLC(block, links.next);
    if (links.previous != 0 && blclib(links.previous)) CATBLC(block, links.previous);
}

void SurfaceStore::CATBLC(StoreBlock a, StoreBlock b) {
    if (a == b) return;
    const auto [low, high] = std::minmax(a, b);
    // Both links must agree before anything is changed.
    if (lnkabs(high).previous != low || lnkabs(low).next != high) {
        platform::console_list("CATBLC - blocs ", a, b, " non-contiguous");
        support::stop();
    }
    const StoreBlock after = lnkabs(high).next;
    // The merged block keeps the state of the lower one, and the upper header becomes a data word.
    // Blocks 12 and 30 before 50 give 37 words: 17, 19 and the header.
    putlnk(low, {lnkabs(low).previous, after});
    putlnk(after, {low, lnkabs(after).next});
}

void SurfaceStore::setlnk(StoreBlock block, Links links) {
    const HeaderWord header{static_cast<std::int16_t>(links.previous),
                            static_cast<std::int16_t>(links.next)};
    std::memcpy(&words_[block], &header, sizeof header);
}

void SurfaceStore::putlnk(StoreBlock block, Links links) {
    // The sign comes from the header already in place, so the block must have a valid one.
    const StoreBlock next = std::abs(links.next);
    setlnk(block, {links.previous, blclib(block) ? next : -next});
}

Links SurfaceStore::getlnk(StoreBlock block) const {
    HeaderWord header{};
    std::memcpy(&header, &words_[block], sizeof header);
    return {header.previous, header.next};
}

Links SurfaceStore::lnkabs(StoreBlock block) const {
    const Links links = getlnk(block);
    return {std::abs(links.previous), std::abs(links.next)};
}

void SurfaceStore::setetb(StoreBlock block, BlockState state) {
    const Links links = lnkabs(block);
    setlnk(block, {links.previous, state == BlockState::free ? links.next : -links.next});
}

std::size_t SurfaceStore::room(StoreBlock block) const {
    // The end block's link of 0 would give a negative size, which turns huge as `size_t`.
    return block == end_block ? 0 : lnkabs(block).next - block - 1;
}

std::span<float> SurfaceStore::data(StoreBlock block) {
    return std::span(words_).subspan(block + 1, room(block));
}

std::span<const float> SurfaceStore::data(StoreBlock block) const {
    return std::span(words_).subspan(block + 1, room(block));
}

void SurfaceStore::list_header(StoreBlock block) const {
    const Links links = lnkabs(block);
    platform::console_line(platform::layout(field_i(block, 4), " :", field_i(links.previous, 6),
                                            field_i(links.next, 6), blclib(block) ? " " : "*"));
}

void SurfaceStore::dmpblc(StoreBlock block) const {
    list_header(block);
    if (blclib(block)) return;
    int index = block;
    for (const float word : data(block)) {
        platform::console_line(platform::layout(field_i(++index, 4), " :", field_f(word, 10, 2)));
    }
}

void SurfaceStore::dmpstk(std::string_view name) const {
    platform::console_list("Pile ", name, " :");
    // The end block is listed too; its next link of 0 ends the loop.
    for (StoreBlock block = first_block; block != 0; block = lnkabs(block).next) {
        if (name.starts_with('*')) {
            list_header(block);
        } else {
            platform::console_list("************");
            dmpblc(block);
        }
    }
    platform::console_list("Fin de pile");
}

}  // namespace fravel::surface
