#include "tests/system/workshop.hpp"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "tests/kit/files.hpp"

namespace fravel::system_tests {

namespace fs = std::filesystem;

std::vector<std::string> differences(const Files& a, const Files& b) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : a) {
        if (!b.contains(name) || b.at(name) != bytes) names.push_back(name);
    }
    // Shared names were compared above, so this adds only those missing from a, and no name comes
    // twice.
    for (const auto& [name, bytes] : b) {
        if (!a.contains(name)) names.push_back(name);
    }
    return names;
}

Workshop::Workshop() : zone(scratch.zone()) {
    kit::set_variable("FRVTMPDIR", std::nullopt);
    // A coarse model keeps the many runs short.
    kit::write_file(scratch.home("config/hpreci.off"), "");
    kit::write_file(scratch.home("config/config.frv"), "0.3\n");
}

void Workshop::enter_zone(const std::string& directory) {
    fs::create_directories(directory);
    fs::current_path(directory);
    kit::set_variable("FRVZONE", directory);
    zone = directory;
    // The cached name belongs to the zone just left; the next tmp() asks zonetool for the new one.
    tmp_.clear();
}

const std::string& Workshop::tmp() {
    if (tmp_.empty()) {
        const kit::Outcome echo = scratch.run(path_of("zonetool"), {.arguments = {"echo", "$TMP"}});
        if (echo.exit_code != 0) throw std::runtime_error(echo.out + echo.err);
        tmp_ = kit::lines_of(echo.out).at(0);
    }
    return tmp_;
}

std::string Workshop::path_of(const std::string& program) {
    return std::string(std::getenv("FRVHOME")) + "/bin/" + program;
}

std::string Workshop::answers_for(const std::string& program) {
    return program == "cadconv" ? "1\n2\nmould.spa\nsurface.dat\n" : "";
}

bool Workshop::has_succeeded(const kit::Outcome& outcome) {
    // The exit code alone is not enough: surfprep can end with 0 and still leave erreur.tmp.
    return outcome.exit_code == 0 && !kit::exists(tmp() + "/erreur.tmp");
}

void Workshop::prepare(const std::string& program) {
    const kit::Outcome outcome = scratch.run(STANDIN, {.arguments = {"prepare", program}});
    if (outcome.exit_code != 0) throw std::runtime_error(outcome.err);
}

void Workshop::run(const std::string& program) {
    const kit::Outcome outcome = scratch.run(path_of(program), {.input = answers_for(program)});
    if (!has_succeeded(outcome)) throw std::runtime_error(outcome.out + outcome.err);
}

void Workshop::run_all_before(const std::string& program) {
    // Given "facetmk", this runs cadconv and surfprep; the empty name matches none, so the whole
    // list runs.
    for (const std::string earlier : programs) {
        if (earlier == program) return;
        prepare(earlier);
        run(earlier);
    }
}

Files Workshop::files() {
    Files all;
    for (const auto& [label, directory] : {std::pair("zone/", zone), {"tmp/", tmp()}}) {
        for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
            all[label + entry.path().filename().string()] = kit::read_file(entry.path().string());
        }
    }
    return all;
}

void Workshop::restore(const Files& wanted) {
    for (const std::string& name : differences(files(), wanted)) {
        // The rest of the name keeps its slash: "tmp/plans.bin" becomes tmp() followed by
        // "/plans.bin".
        const std::string path =
            (name.starts_with("zone/") ? zone : tmp()) + name.substr(name.find('/'));
        // A file that the snapshot lacks is removed and stays so.
        kit::remove(path);
        if (wanted.contains(name)) kit::write_file(path, wanted.at(name));
    }
}

}  // namespace fravel::system_tests
