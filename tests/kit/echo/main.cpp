// fravel_echo [word]...: prints its own name and then each word, each in brackets, without a line
// end. The name is that of its file, without the directory and without ".exe", so that a copy
// tells which name it was started by.
#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    std::string_view name = argc > 0 ? argv[0] : "";
    name.remove_prefix(name.find_last_of("/\\") + 1);
    if (name.ends_with(".exe")) name.remove_suffix(4);
    std::printf("[%.*s]", static_cast<int>(name.size()), name.data());
    for (int i = 1; i < argc; ++i) std::printf("[%s]", argv[i]);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
