// Binary record files: a 160-byte header, then either sequential records of any length or
// direct-access records of one length, each a run of typed fields.
//
//     Result<Unit> unit = fb_open_seq_f("$TMP/visu.new", OpenMode::create);
//     if (fb_write_next(*unit) == WF_OK) fb_put_r(*unit, x);
//     const WfError closed = fb_close(*unit);
//
// A failed field operation moves nothing and becomes the unit's error, which every later record
// operation reports again. A file of the other byte order is read and written in its own order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "foundation/diagnostics/error_codes.hpp"
#include "foundation/records/record_format.hpp"

namespace fravel::foundation {

enum class OpenMode {
    read = 1,    ///< An existing file; a sequential one must hold a record.
    create = 2,  ///< A new or emptied file.
    update = 3,  ///< After the last record of an existing file; a missing direct file is created.
};

/// What a field of a direct record holds until it is put.
inline constexpr char FB_UNDEF_C = '*';
inline constexpr bool FB_UNDEF_L = true;
inline constexpr std::int16_t FB_UNDEF_W = std::numeric_limits<std::int16_t>::max();
inline constexpr std::int32_t FB_UNDEF_I = std::numeric_limits<std::int32_t>::max();
inline constexpr float FB_UNDEF_R = std::numeric_limits<float>::max();
inline constexpr double FB_UNDEF_D = std::numeric_limits<double>::max();

inline constexpr int file_header_size = 160;

/// The bytes of a direct file's record 0, whatever the length of its other records.
inline constexpr int record_zero_size = 128;

/// The header of a binary record file, in the machine's byte order.
struct FichbinHeader {
    std::int32_t end_offset = 0;     ///< Sequential: of the last record. Direct: just past it.
    std::int32_t header_length = 0;  ///< Bytes, with a direct file's stored format.
    std::int32_t record_count = 0;   ///< Without a direct file's record 0.
    std::int32_t frame = 0;          ///< The coordinate frame of the data.
    std::string title;
    std::uint8_t version_major = 1;
    std::uint8_t version_minor = 1;
    bool sequential = true;
    bool debug = true;               ///< The records carry their format, and fields are tested.
    bool closed_implicitly = false;  ///< Once closed by other means than `fb_close`.
};

struct UnitDescriptor;

/// An open binary record file, which holds a number of the process's unit table. A unit that is
/// still open when it goes is closed implicitly, and a failure of that is noted as lost output.
class Unit {
public:
    explicit Unit(std::unique_ptr<UnitDescriptor> descriptor);
    Unit(Unit&& other) noexcept;
    Unit& operator=(Unit&& other) noexcept;
    ~Unit();

    [[nodiscard]] int number() const;
    [[nodiscard]] bool is_open() const;
    [[nodiscard]] const std::string& name() const;
    [[nodiscard]] const FichbinHeader& header() const;

    /// Whether the file is of the other byte order.
    [[nodiscard]] bool is_swapped() const;

    /// The format of a direct file, or that of the current record of a sequential one.
    [[nodiscard]] const RecordFormat& format() const;

    /// The last failure of any operation since the file was opened. Asking for a record that is
    /// not there does not count.
    WfError error() const;

    /// `WF_UNDEFVAR` when the file was opened under a stand-in for an undefined variable.
    WfError expansion_code() const;

    /// For the modules of this library.
    [[nodiscard]] UnitDescriptor& descriptor() { return *descriptor_; }

private:
    std::unique_ptr<UnitDescriptor> descriptor_;
};

/// For an open: take the first free unit.
inline constexpr int any_unit = 0;

/// The number that an open with `any_unit` would take.
[[nodiscard]] int fb_free_unit();
[[nodiscard]] int fb_getunit_f();

/// The name of the file that is open under a number; empty when there is none.
[[nodiscard]] std::string_view fb_unit_name(int unit);

/// The longest name of a binary record file; a longer one is `WF_BADMODE`.
inline constexpr std::size_t longest_unit_name = 127;

/// What must be known of a file in order to open it.
struct FileLayout {
    bool sequential = true;
    std::string stored_format;  ///< Empty but for a direct file in debug mode.
};

/// What the first bytes of a file claim, untested: `WF_NOFILE` when it cannot be opened,
/// `WF_READERR` when it is too short.
Result<FileLayout> fb_peek(std::string_view name);

/// Opens a sequential file. The name is taken as it is. A header that counts more records than the
/// file could hold is `WF_READERR`, here and for a direct file.
Result<Unit> fb_open_seq(std::string_view name, OpenMode mode, int unit = any_unit);

/// Opens a sequential file for reading as `fb_open_seq` does, but takes one whose header counts no
/// record, whatever follows it: for showing a file as it is, where an empty one is as sound as any
/// other.
Result<Unit> fb_open_seq_to_show(std::string_view name);

/// Whether the records that the header of a sequential file counts all stand in the file, the last
/// of them where the header says: `WF_READERR` when they do not. Bytes past that record mean
/// nothing, as they are what a writer leaves that dies before its header counts them.
WfError fb_seq_check_records(Unit& unit);

/// Opens a direct file whose records have the given format, such as "12R" or "3I,2R".
Result<Unit> fb_open_direct(std::string_view name, OpenMode mode, std::string_view format,
                            int unit = any_unit);

/// The opens for a name that may hold variables and path lists.
Result<Unit> fb_open_seq_f(std::string_view name, OpenMode mode, int unit = any_unit);
Result<Unit> fb_open_direct_f(std::string_view name, OpenMode mode, std::string_view format,
                              int unit = any_unit);

/// Writes the pending record and the header, and closes the file. The unit stays open when its
/// pending record cannot be written.
WfError fb_close(Unit& unit);
WfError fb_close_f(Unit& unit);

/// Closes every open unit, marking its file as closed implicitly. Returns the first failure.
WfError fb_close_all();

/// `fb_close_all` for the end of the process, where it runs by itself.
void fb_exit_close();

/// Stops the program with the exit code 1; the units still open are closed implicitly.
[[noreturn]] void fb_abort();

/// Removes a file whose name may hold variables and path lists; `WF_NOFILE` when none was removed.
WfError fb_delete_f(std::string_view name);

/// Writes the pending record and begins the next.
WfError fb_write_next(Unit& unit);

/// Makes the next record current; `WF_NOTFOUND` after the last.
WfError fb_read_next(Unit& unit);

/// Begins a record of a direct file, numbered from 1; 0 is the 128-byte block before them. A gap
/// is filled with undefined records.
WfError fb_write_rec(Unit& unit, int record);

/// Makes a record of a direct file current.
WfError fb_read_rec(Unit& unit, int record);

/// Put the next field of the current record: a logical, a character, a 16-bit or 32-bit integer, a
/// real, a double, a counted string.
void fb_put_l(Unit& unit, bool value);
void fb_put_c(Unit& unit, char value);
void fb_put_w(Unit& unit, std::int16_t value);
void fb_put_i(Unit& unit, std::int32_t value);
void fb_put_r(Unit& unit, float value);
void fb_put_d(Unit& unit, double value);
void fb_put_s(Unit& unit, std::string_view text);

/// Put a run of fields of one type. A sequential record holds at most 12 runs of 999 fields.
void fb_put_ln(Unit& unit, std::span<const bool> values);
void fb_put_cn(Unit& unit, std::string_view values);
void fb_put_wn(Unit& unit, std::span<const std::int16_t> values);
void fb_put_in(Unit& unit, std::span<const std::int32_t> values);
void fb_put_rn(Unit& unit, std::span<const float> values);
void fb_put_dn(Unit& unit, std::span<const double> values);

/// Get the next field of the current record. A failed get yields zero: test `unit.error()` before
/// trusting a record's values.
[[nodiscard]] bool fb_get_l(Unit& unit);
[[nodiscard]] char fb_get_c(Unit& unit);
[[nodiscard]] std::int16_t fb_get_w(Unit& unit);
[[nodiscard]] std::int32_t fb_get_i(Unit& unit);
[[nodiscard]] float fb_get_r(Unit& unit);
[[nodiscard]] double fb_get_d(Unit& unit);
[[nodiscard]] std::string fb_get_s(Unit& unit);

/// Gets a counted string into a blank-padded field; one that had to be cut is `WF_TOOSMALL`.
void fb_get_s(Unit& unit, std::span<char> text);

/// Get a run of fields of one type.
void fb_get_ln(Unit& unit, std::span<bool> values);
void fb_get_cn(Unit& unit, std::span<char> values);
void fb_get_wn(Unit& unit, std::span<std::int16_t> values);
void fb_get_in(Unit& unit, std::span<std::int32_t> values);
void fb_get_rn(Unit& unit, std::span<float> values);
void fb_get_dn(Unit& unit, std::span<double> values);

}  // namespace fravel::foundation
