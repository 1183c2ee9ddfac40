// Unisurf listings. Each point is a group such as "(1.5,2,0)" on a line of its own.
//
//     :K/4,4,(x,y,z)    a Bezier patch, from its first pole on
//     KR/4,4,(x,y,z)    the same, then restrictions: a line "n," and n points "(u,v)" each
//     :C/4,(x,y,z)      a Bezier curve, from its first pole on
//     :L/4,             a polyline
#pragma once

namespace fravel::cadconv {

/// Translates a Unisurf listing named on the console or by a conversion job.
void unifrv();

}  // namespace fravel::cadconv
