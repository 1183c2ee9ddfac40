// An input may name any file, as a conversion job names its output. The linker leads the calls that
// change files through here, where those that leave the work zone are refused.
#pragma once

#include <string>

namespace fravel::fuzz {

/// While it lives, files can be changed only inside the zone, which must hold no links, and opened
/// only there and in the installation. The machine also claims to have little memory, so that a
/// program which fills what there is stays quick.
class Confinement {
public:
    Confinement(std::string zone, std::string home);
    Confinement(const Confinement&) = delete;
    Confinement& operator=(const Confinement&) = delete;
    ~Confinement();

    [[nodiscard]] bool may_change(const char* name) const;
    [[nodiscard]] bool may_read(const char* name) const;

private:
    std::string zone_;
    std::string home_;
};

}  // namespace fravel::fuzz
