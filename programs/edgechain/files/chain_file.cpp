/*
 * Writes each plan point as a record with z = 0 and a zero word; separators go out ahead of the
 * chains, so `finish` adds just the one after the last.
 */
#include "programs/edgechain/files/chain_file.hpp"

#include <cstdint>

#include "foundation/space/separator.hpp"
#include "support/text/fichfuns.hpp"

namespace fravel::edgechain {
namespace {

constexpr Vec3 pen_up{separator, separator, separator};
constexpr std::int32_t unused_word = 0;

}  // namespace

ChainFile::ChainFile() : file_(support::ouvunf_create("$TMP/milieu.tmp")) {}

void ChainFile::write(const Polyline& chain) {
    file_.write(pen_up, unused_word);
    for (const Vec2 point : chain) file_.write(Vec3(point, 0), unused_word);
}

void ChainFile::finish() {
    file_.write(pen_up, unused_word);
    file_.close();
}

}  // namespace fravel::edgechain
