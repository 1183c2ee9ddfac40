// The surface store: 5000 words, tiled by a doubly linked chain of blocks.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace fravel::surface {

/// The address of a block: the index of its header word, from 1. Its data words follow.
using StoreBlock = int;

/// What a header word holds.
struct Links {
    StoreBlock previous = 0;  ///< 0 in the first block.
    StoreBlock next = 0;      ///< As stored: negative in a block in use, 0 in the end block.

    friend constexpr bool operator==(Links, Links) = default;
};

enum class BlockState { in_use, free };

class SurfaceStore {
public:
    /// The block that ends the chain: always in use, and without data words.
    static constexpr StoreBlock end_block = 5000;

    SurfaceStore() { iniblc(); }

    /// Empties the store: one free block up to the end block.
    void iniblc();

    /// Takes the first free block that has room for `word_count` data words, if any.
    [[nodiscard]] std::optional<StoreBlock> allblc(int word_count);

    /// Frees a block and merges it with free neighbours.
    void relblc(StoreBlock block);

    /// Merges two neighbours into the lower one; stops the program when they are none.
    void CATBLC(StoreBlock a, StoreBlock b);

    /// Stores both links as they are.
    void setlnk(StoreBlock block, Links links);

    /// Stores both links and keeps the block's state.
    void putlnk(StoreBlock block, Links links);

    /// The links as stored.
    [[nodiscard]] Links getlnk(StoreBlock block) const;

    /// The addresses of the two neighbours.
    [[nodiscard]] Links lnkabs(StoreBlock block) const;

    /// Whether the block is free.
    [[nodiscard]] bool blclib(StoreBlock block) const { return getlnk(block).next > 0; }

    /// Marks the block free or in use.
    void setetb(StoreBlock block, BlockState state);

    /// The data words of a block: at least as many as were asked for.
    [[nodiscard]] std::span<float> data(StoreBlock block);
    [[nodiscard]] std::span<const float> data(StoreBlock block) const;

    /// Lists the chain on the console; only the headers when the name begins with "*".
    void dmpstk(std::string_view name) const;

    /// Lists one block on the console.
    void dmpblc(StoreBlock block) const;

    /// Lists the headers; for a debugger's prompt.
    void dbxent() const { dmpstk("* dbx"); }

    /// Lists the headers and the words; for a debugger's prompt.
    void dbxall() const { dmpstk("dbx"); }

private:
    void list_header(StoreBlock block) const;
    [[nodiscard]] std::size_t room(StoreBlock block) const;

    std::vector<float> words_;
};

}  // namespace fravel::surface
