// A record as dump shows it: its number, then its fields on lines of about 80 columns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/records/fichbin.hpp"

namespace fravel::zonetool {

class RecordPrinter {
public:
    /// The unit is in debug mode, and outlives the printer.
    explicit RecordPrinter(foundation::Unit& unit) : unit_(unit) {}

    /// Prints the unit's current record, a sequential one with its format. Nothing is printed of a
    /// record that holds less than its format says.
    WfError dump_print_record(std::int64_t number);

private:
    void begin(std::int64_t number);
    void add_characters(int count);
    void add_field(foundation::FieldType type);
    void add_text(std::string_view text);
    void add_value(std::string_view value);
    void continue_line();

    template <class Number, class... Notation>
    void add_number(Number value, Number undefined, std::string_view marker, Notation... notation);

    foundation::Unit& unit_;
    std::string lines_;
    int room_ = 0;  ///< Columns left on the last line.
};

}  // namespace fravel::zonetool
