// How the modules below `environ` are told the values of variables and path lists.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fravel::foundation {

struct Definition {
    std::string value;   ///< References unexpanded.
    std::string origin;  ///< Such as "from environment".
};

/// The definition of a name, if it has one.
using Lookup = std::function<std::optional<Definition>(std::string_view name)>;

struct Definitions {
    Lookup variable;   ///< For $NAME.
    Lookup path_list;  ///< For ?NAME.
};

}  // namespace fravel::foundation
