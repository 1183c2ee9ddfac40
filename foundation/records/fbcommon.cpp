// The unit table, and closing.
#include "foundation/records/fbcommon.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "foundation/diagnostics/frverr.hpp"
#include "platform/io/stop.hpp"
#include "platform/io/text.hpp"

namespace fravel::foundation {
namespace {

/// The units `base` + 1 to `base` + 16; a free one has no descriptor.
struct UnitBlock {
    static constexpr int size = 16;

    int base = 0;
    std::array<UnitDescriptor*, size> open_units{};
};

/// Newest first. Never destroyed: a unit may outlive everything else.
std::vector<UnitBlock>& unit_blocks() {
    // The first call registers the closing of all units with atexit, so a program that never
    // touches a unit registers nothing.
    static auto* const blocks = [] {
        std::atexit(fb_exit_close);
        return new std::vector<UnitBlock>;
    }();
    return *blocks;
}

/// The block with that base, created when there is none.
UnitBlock& fb_unit_block(int base) {
    std::vector<UnitBlock>& blocks = unit_blocks();
    const auto block = std::ranges::find(blocks, base, &UnitBlock::base);
    // Inserting may move every block, so a reference got from here or from table_entry holds only
    // until a call that creates a block.
    return block != blocks.end() ? *block : *blocks.insert(blocks.begin(), UnitBlock{base});
}

UnitDescriptor*& table_entry(int unit) {
    // Unit 20 gives place 19 % 16 = 3 and base 20 - 1 - 3 = 16, the block of units 17 to 32. The
    // unit must be at least 1: for 0 the place would be -1.
    const int place = (unit - 1) % UnitBlock::size;
    return fb_unit_block(unit - 1 - place).open_units[place];
}

WfError write_header_and_release(UnitDescriptor& unit) {
    // The file is released even when its header could not be written, and the earlier failure is
    // the one returned.
    const WfError written = unit.mode == OpenMode::read ? WF_OK : fb_write_header(unit);
    const WfError released = release_unit(unit);
    return written != WF_OK ? written : released;
}

/// Nobody may be there to hear of a failure, so it is also noted against the run.
WfError close_implicitly(UnitDescriptor& unit) {
    // Set before the header is written, so that the file of a writable unit records it. Unlike in
    // fb_close, a failed record does not keep the unit open.
    unit.header.closed_implicitly = true;
    const WfError written = fb_write_record(unit);
    const WfError closed = write_header_and_release(unit);
    const WfError outcome = written != WF_OK ? written : closed;
    if (outcome != WF_OK) platform::note_lost_output(unit.name);
    return outcome;
}

}  // namespace

Unit::Unit(std::unique_ptr<UnitDescriptor> descriptor) : descriptor_(std::move(descriptor)) {
    // The table borrows the descriptor. Moving a Unit leaves the descriptor at its address, so the
    // entry stays right.
    table_entry(descriptor_->number) = descriptor_.get();
}

Unit::Unit(Unit&& other) noexcept = default;

Unit& Unit::operator=(Unit&& other) noexcept {
    // After the swap `previous` holds the unit that was here, and its destructor closes that one
    // implicitly. A move onto itself ends with the same descriptor.
    Unit previous(std::move(other));
    std::swap(descriptor_, previous.descriptor_);
    return *this;
}

Unit::~Unit() {
    if (is_open()) static_cast<void>(close_implicitly(*descriptor_));
}

int Unit::number() const {
    return descriptor_->number;
}

bool Unit::is_open() const {
    return descriptor_ && descriptor_->file;
}

const std::string& Unit::name() const {
    return descriptor_->name;
}

const FichbinHeader& Unit::header() const {
    return descriptor_->header;
}

bool Unit::is_swapped() const {
    return descriptor_->order == ByteOrder::swapped;
}

const RecordFormat& Unit::format() const {
    return descriptor_->record.format;
}

WfError Unit::error() const {
    return descriptor_->error;
}

WfError Unit::expansion_code() const {
    return descriptor_->expansion_code;
}

int fb_free_unit() {
    const std::vector<UnitBlock>& blocks = unit_blocks();
    for (const UnitBlock& block : blocks) {
        for (int place = 0; place < UnitBlock::size; ++place) {
            // The newest block comes first: with units 1 to 17 open, closing unit 3 still leaves
            // 18 as the next number. Nothing is reserved until a Unit is constructed with it.
            if (block.open_units[place] == nullptr) return block.base + 1 + place;
        }
    }
    // Block 0 is made here only when the table is empty. If units 17 to 32 are open and theirs is
    // the only block, the result is 33, not 1.
    int base = blocks.empty() ? 0 : UnitBlock::size;
    while (std::ranges::count(blocks, base, &UnitBlock::base) != 0) base += UnitBlock::size;
    return fb_unit_block(base).base + 1;
}

int fb_getunit_f() {
    return fb_free_unit();
}

std::string_view fb_unit_name(int unit) {
    // Asking the table for the number would create its block, and so change the next free unit.
    for (const UnitBlock& block : unit_blocks()) {
        for (const UnitDescriptor* open : block.open_units) {
            if (open != nullptr && open->number == unit) return open->name;
        }
    }
    return {};
}

UnitDescriptor* fb_descriptor(int unit) {
    // Asking for a number can create its block: unit 40 adds base 32, after which fb_free_unit
    // offers 33.
    return unit < 1 ? nullptr : table_entry(unit);
}

Result<std::unique_ptr<UnitDescriptor>> describe_unit(std::string_view name, OpenMode mode,
                                                      int unit) {
    name = platform::trim_right(name);
    if (name.size() > longest_unit_name) {
        // The code alone would pass for a damaged file.
        report_warning(
            platform::format_text("%s : the name is too long (error %d)", name, WF_BADMODE));
        return WF_BADMODE;
    }
    if (unit == any_unit) unit = fb_free_unit();
    if (unit < 1) return WF_BADUNIT;
    if (fb_descriptor(unit) != nullptr) return WF_ISOPEN;
    if (mode < OpenMode::read || mode > OpenMode::update) return WF_BADMODE;

    auto descriptor = std::make_unique<UnitDescriptor>();
    descriptor->number = unit;
    descriptor->mode = mode;
    descriptor->name = name;
    return descriptor;
}

WfError open_file(UnitDescriptor& unit, platform::Access access) {
    unit.file = platform::PagedFile::open(unit.name, access);
    return unit.file ? WF_OK : WF_NOFILE;
}

WfError open_existing_file(UnitDescriptor& unit) {
    using platform::Access;
    const WfError opened =
        open_file(unit, unit.mode == OpenMode::read ? Access::read : Access::update);
    return opened != WF_OK ? opened : fb_read_header(unit);
}

WfError release_unit(UnitDescriptor& unit) {
    // The file must be open. Even when closing it fails, the number becomes free, while name and
    // header stay readable through the Unit.
    const bool closed = unit.file->close();
    unit.file.reset();
    unit.record.clear();
    table_entry(unit.number) = nullptr;
    return closed ? WF_OK : unit.fail(WF_WRITEERR);
}

WfError fb_close(Unit& unit) {
    if (!unit.is_open()) return WF_NOTOPEN;
    // On this failure the unit stays open. The record has been dropped by then, so a second call
    // can go on to close the file.
    if (const WfError written = fb_write_record(unit.descriptor()); written != WF_OK)
        return written;
    return write_header_and_release(unit.descriptor());
}

WfError fb_close_f(Unit& unit) {
    return fb_close(unit);
}

WfError fb_close_all() {
    WfError first_failure = WF_OK;
    // Closing a unit only empties an entry of a block that exists, so the table does not grow
    // under this loop.
    for (const UnitBlock& block : unit_blocks()) {
        for (UnitDescriptor* const unit : block.open_units) {
            const WfError closed = unit == nullptr ? WF_OK : close_implicitly(*unit);
            if (first_failure == WF_OK) first_failure = closed;
        }
    }
    // The descriptors remain with their Units, whose destructors find no open file and do nothing.
    // Numbering starts again from 1.
    unit_blocks().clear();
    return first_failure;
}

void fb_exit_close() {
    static_cast<void>(fb_close_all());
}

void fb_abort() {
    fb_exit_close();
    throw platform::Stop{1};
}

}  // namespace fravel::foundation
