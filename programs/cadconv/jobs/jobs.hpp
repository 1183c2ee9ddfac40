// Conversion jobs: entries of the work zone's activation list that name an outside CAD file.
//
//     state  output  factor  level  interface  (unused)  input  status
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace fravel::cadconv {

/// The interface that converts a job's file. Other numbers belong to programs outside this one.
enum class Interface { none = 1, iges = 2, unisurf = 4, spac = 5 };

enum class JobStatus { pending = 1, done = 2 };

struct ConversionJob {
    int record;  ///< In `zone.inf`.
    bool wants_surfaces;
    std::string output;
    Interface interface;
    std::string input;
};

/// The first pending job of an interface that is `wanted`.
[[nodiscard]] std::optional<ConversionJob> first_pending_job(
    const std::function<bool(Interface)>& wanted);

/// Tells the front-end the interface of the first pending job, through marker files.
void trtlis();

/// Rewrites the status of the job in that record.
void finbatch(int record, JobStatus status);

/// Stores a sample job: SPAC surfaces.
void tstspc();

/// Stores a sample job: Unisurf curves.
void tstuni();

/// The text of a sample IGES job.
[[nodiscard]] std::string tstigs();

}  // namespace fravel::cadconv
