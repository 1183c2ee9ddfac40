#include "platform/os/windows/process_tree.hpp"

#include <algorithm>

namespace fravel::platform::windows {

std::wstring descendants_job_name(ProcessStart start) {
    return L"Local\\Fravel-descendants-" + std::to_wstring(start.process) + L'-' +
           std::to_wstring(start.created.value_or(0));
}

HANDLE open_descendants_job(HANDLE process, ProcessStart start) {
    if (!start.created) return nullptr;
    const HANDLE job =
        ::OpenJobObjectW(JOB_OBJECT_QUERY, FALSE, descendants_job_name(start).c_str());
    // A job of that name that does not hold the process is another's.
    BOOL holds = FALSE;
    if (job != nullptr && (::IsProcessInJob(process, job, &holds) == 0 || holds == 0)) {
        ::CloseHandle(job);
        return nullptr;
    }
    return job;
}

std::vector<ProcessId> job_members(HANDLE job) {
    // Too little room fails and tells how many there are.
    constexpr std::size_t most = 1 << 16;
    for (std::size_t room = 64; room <= most; room *= 4) {
        std::vector<ULONG_PTR> list(room + 2);
        auto* const ids = reinterpret_cast<JOBOBJECT_BASIC_PROCESS_ID_LIST*>(list.data());
        if (::QueryInformationJobObject(job, JobObjectBasicProcessIdList, ids,
                                        static_cast<DWORD>(list.size() * sizeof(ULONG_PTR)),
                                        nullptr) != 0) {
            std::vector<ProcessId> members(ids->NumberOfProcessIdsInList);
            std::ranges::transform(std::span(ids->ProcessIdList, members.size()), members.begin(),
                                   [](ULONG_PTR id) { return static_cast<ProcessId>(id); });
            return members;
        }
        if (::GetLastError() != ERROR_MORE_DATA) break;
    }
    return {};
}

}  // namespace fravel::platform::windows
