// The program runs as the debuggee of this process. A breakpoint stands at the entry of each file
// service of ntdll that changes a file; at a hit the call is let go, shortened or failed as a full
// disk fails it, and one that may change a file gets a breakpoint at its return, where its result
// is known. Every process maps ntdll at the same address, so the addresses are this process's own.
#include "tests/kit/host/windows/debugger.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <map>
#include <stdexcept>

#include "platform/os/windows/names.hpp"

namespace fravel::kit::windows {
namespace {

using platform::windows::wide;
using Address = std::uintptr_t;

/// What RAX holds at the breakpoint by which a program says that its own work begins.
constexpr std::uint64_t body_begins = 0x666F7274685F6269;

using Status = LONG;
constexpr Status status_success = 0;
constexpr Status status_disk_full = static_cast<Status>(0xC000007F);
constexpr DWORD exception_single_step = 0x80000004;
constexpr DWORD trap_flag = 0x100;
constexpr std::uint8_t breakpoint_instruction = 0xCC;

// What the file services are told, from the system's documentation of them.
constexpr ULONG file_opened = 1;  ///< What `IO_STATUS_BLOCK::Information` says of a file opened.
constexpr ULONG delete_on_close = 0x1000;
constexpr ULONG file_append_data = 0x4;
constexpr ULONG write_anywhere = FILE_WRITE_DATA | GENERIC_WRITE | GENERIC_ALL | MAXIMUM_ALLOWED;
constexpr std::int64_t write_to_end_of_file = -1;
constexpr std::int64_t use_file_pointer_position = -2;

/// IO_STATUS_BLOCK, in which a file service says how it went.
struct IoStatus {
    std::uintptr_t status;
    std::uintptr_t information;
};

enum InformationClass : ULONG {
    rename_information = 10,
    disposition_information = 13,
    end_of_file_information = 20,
    disposition_information_ex = 64,
    rename_information_ex = 65,
};

enum class Service { create_file, open_file, write_file, set_information_file, delete_file, close };

constexpr std::array services = {
    std::pair{Service::create_file, "NtCreateFile"},
    std::pair{Service::open_file, "NtOpenFile"},
    std::pair{Service::write_file, "NtWriteFile"},
    std::pair{Service::set_information_file, "NtSetInformationFile"},
    std::pair{Service::delete_file, "NtDeleteFile"},
    std::pair{Service::close, "NtClose"},
};

/// A file that the program has opened while watched.
struct OpenFile {
    std::wstring name;  ///< Full, in the form that `comparable` gives.
    bool appends = false;
    bool deletes_on_close = false;
};

/// A call let go, whose result its return shows.
struct Call {
    Service service{};
    Address returns_to = 0;
    Address stack = 0;  ///< The stack pointer once it has returned.
    std::wstring name;  ///< Of the file it changes.
    Address handle_out = 0;
    Address io_status = 0;
    OpenFile opened;
    HANDLE handle = nullptr;
    bool is_change = false;  ///< When it succeeds; a created file is one if `io_status` says so.
};

/// An address or a handle of the program, which this process only hands to the system.
template <class Pointer>
Pointer as(Address value) {
    return reinterpret_cast<Pointer>(value);  // NOLINT(performance-no-int-to-ptr)
}

/// Lower case, backslashes, and no prefix of the system's own, so that names compare.
std::wstring comparable(std::wstring name) {
    std::ranges::replace(name, L'/', L'\\');
    for (const std::wstring_view prefix : {L"\\??\\", L"\\\\?\\"}) {
        if (name.starts_with(prefix)) name.erase(0, prefix.size());
    }
    if (!name.empty()) ::CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
    while (name.size() > 3 && name.ends_with(L'\\')) name.pop_back();
    return name;
}

std::wstring directory_of(const std::wstring& name) {
    const std::size_t last = name.rfind(L'\\');
    return last == std::wstring::npos ? std::wstring() : name.substr(0, last);
}

class Debuggee {
public:
    Debuggee(const PROCESS_INFORMATION& process, const Watch& watch)
        : process_(process.hProcess),
          watch_(watch),
          limit_(watch.file_size_limit),
          is_watching_(!watch.from_the_body) {
        for (const std::string& directory : watch.directories) {
            directories_.push_back(comparable(wide(directory)));
        }
    }

    /// Handles one debug event; false once the process has ended.
    bool handle(const DEBUG_EVENT& event, DWORD& exit_code) {
        DWORD reply = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
            case CREATE_PROCESS_DEBUG_EVENT:
                ::CloseHandle(event.u.CreateProcessInfo.hFile);
                threads_[event.dwThreadId] = event.u.CreateProcessInfo.hThread;
                set_entry_breakpoints();
                let_the_program_dispatch_its_exceptions();

                break;
            case CREATE_THREAD_DEBUG_EVENT:
                threads_[event.dwThreadId] = event.u.CreateThread.hThread;
                break;
            case EXIT_THREAD_DEBUG_EVENT: threads_.erase(event.dwThreadId); break;
            case LOAD_DLL_DEBUG_EVENT: ::CloseHandle(event.u.LoadDll.hFile); break;
            case EXCEPTION_DEBUG_EVENT:
                reply = on_exception(event.dwThreadId, event.u.Exception.ExceptionRecord);
                break;
            case EXIT_PROCESS_DEBUG_EVENT:
                exit_code = event.u.ExitProcess.dwExitCode;
                ::ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
                return false;
            default: break;
        }
        ::ContinueDebugEvent(event.dwProcessId, event.dwThreadId, reply);
        return true;
    }

    [[nodiscard]] int changes() const { return changes_; }

private:
    struct Breakpoint {
        std::optional<Service> entry;  ///< None: the return of calls.
        std::uint8_t original = 0;
        int returns_pending = 0;
    };

    template <class Value>
    Value read(Address at) const {
        Value value{};
        if (::ReadProcessMemory(process_, as<const void*>(at), &value, sizeof value, nullptr) ==
            0) {
            throw std::runtime_error("cannot read the memory of the program");
        }
        return value;
    }

    template <class Value>
    void write(Address at, const Value& value) const {
        if (::WriteProcessMemory(process_, as<void*>(at), &value, sizeof value, nullptr) == 0) {
            throw std::runtime_error("cannot write the memory of the program");
        }
        ::FlushInstructionCache(process_, as<const void*>(at), sizeof value);
    }

    /// The argument of a call at its entry, counted from 1.
    [[nodiscard]] Address argument(const CONTEXT& context, int number) const {
        switch (number) {
            case 1: return context.Rcx;
            case 2: return context.Rdx;
            case 3: return context.R8;
            case 4: return context.R9;
            default: return read<Address>(context.Rsp + 8 * static_cast<Address>(number));
        }
    }

    [[nodiscard]] std::wstring text_at(Address unicode_string) const {
        const auto length = read<std::uint16_t>(unicode_string);
        const auto characters = read<Address>(unicode_string + 8);
        std::wstring text(length / sizeof(wchar_t), L'\0');
        if (!text.empty() && ::ReadProcessMemory(process_, as<const void*>(characters), text.data(),
                                                 length, nullptr) == 0) {
            throw std::runtime_error("cannot read the memory of the program");
        }
        return text;
    }

    /// The full name that an OBJECT_ATTRIBUTES gives.
    [[nodiscard]] std::wstring name_at(Address object_attributes) const {
        const auto root = read<Address>(object_attributes + 8);
        const auto object_name = read<Address>(object_attributes + 16);
        std::wstring name = object_name != 0 ? text_at(object_name) : std::wstring();
        if (root != 0) name = name_of(as<HANDLE>(root)) + L"\\" + name;
        return comparable(name);
    }

    /// A handle of the program, as this process can use it.
    [[nodiscard]] HANDLE duplicate(HANDLE theirs) const {
        HANDLE mine = nullptr;
        ::DuplicateHandle(process_, theirs, ::GetCurrentProcess(), &mine, 0, FALSE,
                          DUPLICATE_SAME_ACCESS);
        return mine;
    }

    [[nodiscard]] std::wstring name_of(HANDLE theirs) const {
        if (const auto known = open_.find(theirs); known != open_.end()) return known->second.name;
        const HANDLE mine = duplicate(theirs);
        std::wstring name(MAX_PATH, L'\0');
        for (;;) {
            const DWORD length = ::GetFinalPathNameByHandleW(
                mine, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
            if (length < name.size()) {
                name.resize(length);
                break;
            }
            name.resize(length + 1);
        }
        ::CloseHandle(mine);
        return comparable(name);
    }

    /// Where a write of the program to one of its files starts.
    [[nodiscard]] std::int64_t offset_of_write(HANDLE theirs, const OpenFile& file,
                                               Address byte_offset) const {
        std::int64_t offset =
            byte_offset != 0 ? read<std::int64_t>(byte_offset) : use_file_pointer_position;
        if (file.appends) offset = write_to_end_of_file;
        if (offset >= 0) return offset;

        const HANDLE mine = duplicate(theirs);
        LARGE_INTEGER where{};
        if (offset == write_to_end_of_file) {
            ::GetFileSizeEx(mine, &where);
        } else {
            ::SetFilePointerEx(mine, LARGE_INTEGER{}, &where, FILE_CURRENT);
        }
        ::CloseHandle(mine);
        return where.QuadPart;
    }

    [[nodiscard]] bool is_watched(const std::wstring& name) const {
        return directories_.empty() ||
               std::ranges::find(directories_, directory_of(name)) != directories_.end();
    }

    void set_entry_breakpoints() {
        const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        for (const auto& [service, name] : services) {
            const auto at = reinterpret_cast<Address>(::GetProcAddress(ntdll, name));
            std::uint8_t ours = 0;
            std::memcpy(&ours, as<const void*>(at), 1);
            const auto original = read<std::uint8_t>(at);
            if (at == 0 || original != ours) throw std::runtime_error("cannot watch the program");
            breakpoints_[at] = {.entry = service, .original = original};
            write(at, breakpoint_instruction);
        }
    }

    /// Wine's RtlRaiseException hands an exception that a debugged program raises to the debugger
    /// and back, on a path that loses the program's RBP, and a C++ exception then unwinds into a
    /// crash. Undebugged, it dispatches the exception in the program itself: this makes it do so
    /// here too, by turning its test for a debugger into two bytes of nothing. No other system has
    /// that test, and there nothing changes.
    void let_the_program_dispatch_its_exceptions() const {
        constexpr std::array<std::uint8_t, 7> test_for_a_debugger = {
            0x80, 0x78, 0x02, 0x00,  // cmpb $0, 2(%rax): the PEB's BeingDebugged
            0x75, 0x05,              // jne past the call
            0xE8};                   // call dispatch_exception
        constexpr std::array<std::uint8_t, 2> no_operation = {0x66, 0x90};
        constexpr std::size_t searched = 0x100;

        const auto* const start = reinterpret_cast<const std::uint8_t*>(
            ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "RtlRaiseException"));
        if (start == nullptr) return;
        const auto* const found = std::search(start, start + searched, test_for_a_debugger.begin(),
                                              test_for_a_debugger.end());
        if (found == start + searched) return;
        const auto at = reinterpret_cast<Address>(found) + 4;
        write(at, no_operation);
    }

    [[nodiscard]] CONTEXT context_of(DWORD thread) const {
        CONTEXT context{};
        context.ContextFlags = CONTEXT_FULL;
        if (::GetThreadContext(threads_.at(thread), &context) == 0) {
            throw std::runtime_error("cannot read the state of the program");
        }
        return context;
    }

    void set_context(DWORD thread, const CONTEXT& context) const {
        if (::SetThreadContext(threads_.at(thread), &context) == 0) {
            throw std::runtime_error("cannot set the state of the program");
        }
    }

    DWORD on_exception(DWORD thread, const EXCEPTION_RECORD& exception) {
        current_thread_ = thread;
        const auto at = reinterpret_cast<Address>(exception.ExceptionAddress);
        if (exception.ExceptionCode == EXCEPTION_BREAKPOINT && breakpoints_.contains(at)) {
            on_breakpoint(thread, at);
            return DBG_CONTINUE;
        }
        if (exception.ExceptionCode == exception_single_step && stepping_.contains(thread)) {
            write(stepping_[thread], breakpoint_instruction);
            stepping_.erase(thread);
            CONTEXT context = context_of(thread);
            context.EFlags &= ~trap_flag;
            set_context(thread, context);
            return DBG_CONTINUE;
        }
        if (exception.ExceptionCode == EXCEPTION_BREAKPOINT) {
            CONTEXT context = context_of(thread);
            if (context.Rax == body_begins) {
                // What it opened before then is not its own work.
                open_.clear();
                is_watching_ = true;
                context.Rip = at + 1;
                set_context(thread, context);
            }
            // Else the loader's own breakpoint, which tells a debugger that the process is ready.
            return DBG_CONTINUE;
        }
        return DBG_EXCEPTION_NOT_HANDLED;
    }

    void on_breakpoint(DWORD thread, Address at) {
        CONTEXT context = context_of(thread);
        context.Rip = at;
        Breakpoint& breakpoint = breakpoints_[at];
        if (breakpoint.entry) {
            on_entry(thread, *breakpoint.entry, context);
            return;
        }
        const auto call = pending_.find(thread);
        if (call != pending_.end() && call->second.returns_to == at &&
            call->second.stack == context.Rsp) {
            const Call returned = call->second;
            pending_.erase(call);
            if (--breakpoint.returns_pending == 0) {
                write(at, breakpoint.original);
                breakpoints_.erase(at);
            }
            set_context(thread, context);
            on_return(returned, static_cast<Status>(context.Rax));
        } else {
            step_over(thread, at, context);
        }
    }

    /// Lets the instruction under a breakpoint run, and puts the breakpoint back after it.
    void step_over(DWORD thread, Address at, CONTEXT& context) {
        write(at, breakpoints_[at].original);
        context.EFlags |= trap_flag;
        set_context(thread, context);
        stepping_[thread] = at;
    }

    void on_entry(DWORD thread, Service service, CONTEXT& context) {
        Call call{.service = service,
                  .returns_to = read<Address>(context.Rsp),
                  .stack = context.Rsp + sizeof(Address)};
        if (is_watching_ && !decide(call, context)) return;
        step_over(thread, context.Rip, context);
        if (is_watching_ && (call.is_change || call.handle_out != 0)) await_return(thread, call);
    }

    /// What the call is and what it changes, at its entry. False when it does not run.
    bool decide(Call& call, CONTEXT& context) {
        switch (call.service) {
            case Service::create_file:
            case Service::open_file: {
                const bool creates = call.service == Service::create_file;
                const auto access = static_cast<ULONG>(argument(context, 2));
                const auto options = static_cast<ULONG>(argument(context, creates ? 9 : 6));
                call.handle_out = argument(context, 1);
                call.io_status = argument(context, 4);
                call.name = name_at(argument(context, 3));
                call.opened = {
                    .name = call.name,
                    .appends = (access & file_append_data) != 0 && (access & write_anywhere) == 0,
                    .deletes_on_close = (options & delete_on_close) != 0};
                call.is_change = creates;
                return true;
            }
            case Service::write_file: return decide_write(call, context);
            case Service::set_information_file: return decide_information(call, context);
            case Service::delete_file:
                call.name = name_at(argument(context, 1));
                call.is_change = true;
                return true;
            case Service::close: {
                call.handle = as<HANDLE>(argument(context, 1));
                const auto file = open_.find(call.handle);
                if (file == open_.end()) return true;
                call.name = file->second.name;
                call.is_change = file->second.deletes_on_close;
                open_.erase(file);
                return true;
            }
        }
        return true;
    }

    bool decide_write(Call& call, CONTEXT& context) {
        call.handle = as<HANDLE>(argument(context, 1));
        const auto file = open_.find(call.handle);
        const auto length = static_cast<ULONG>(argument(context, 7));
        if (file == open_.end() || length == 0) return true;
        call.name = file->second.name;
        call.is_change = true;
        if (!limit_) return true;

        const std::int64_t offset =
            offset_of_write(call.handle, file->second, argument(context, 8));
        const std::int64_t room = std::max<std::int64_t>(*limit_ - offset, 0);
        if (room == 0) {
            fail(context, argument(context, 5), status_disk_full);
            return false;
        }
        // As far as the limit, as a system with a limit on the size of a file lets a write go.
        if (room < length) write(context.Rsp + 7 * sizeof(Address), static_cast<ULONG>(room));
        return true;
    }

    bool decide_information(Call& call, CONTEXT& context) {
        call.handle = as<HANDLE>(argument(context, 1));
        const auto file = open_.find(call.handle);
        if (file == open_.end()) return true;
        const Address information = argument(context, 3);
        call.name = file->second.name;
        switch (static_cast<ULONG>(argument(context, 5))) {
            case end_of_file_information:
                if (limit_ && read<std::int64_t>(information) > *limit_) {
                    fail(context, argument(context, 2), status_disk_full);
                    return false;
                }
                call.is_change = true;
                break;
            case rename_information:
            case rename_information_ex: call.is_change = true; break;
            case disposition_information:
                file->second.deletes_on_close = read<std::uint8_t>(information) != 0;
                break;
            case disposition_information_ex:
                file->second.deletes_on_close = (read<ULONG>(information) & 1) != 0;
                break;
            default: break;
        }
        return true;
    }

    /// Returns from the call at its entry with a failure, without making it.
    void fail(CONTEXT& context, Address io_status, Status status) {
        write(io_status, IoStatus{.status = static_cast<DWORD>(status), .information = 0});
        context.Rax = static_cast<DWORD>(status);
        context.Rip = read<Address>(context.Rsp);
        context.Rsp += sizeof(Address);
        set_context(current_thread_, context);
    }

    void await_return(DWORD thread, const Call& call) {
        Breakpoint& breakpoint = breakpoints_[call.returns_to];
        if (breakpoint.returns_pending++ == 0) {
            breakpoint.original = read<std::uint8_t>(call.returns_to);
            write(call.returns_to, breakpoint_instruction);
        }
        pending_[thread] = call;
    }

    void on_return(const Call& call, Status status) {
        if (status != status_success) return;
        bool is_change = call.is_change;
        if (call.handle_out != 0) {
            open_[read<HANDLE>(call.handle_out)] = call.opened;
            if (call.service == Service::create_file) {
                is_change = read<IoStatus>(call.io_status).information != file_opened;
            }
        }
        if (!is_change || !is_watched(call.name)) return;

        switch (watch_.after_change(++changes_)) {
            case Next::go_on: break;
            case Next::kill: ::TerminateProcess(process_, killed_exit_code); break;
            case Next::fill_disk: limit_ = 0; break;
        }
    }

    HANDLE process_;
    const Watch& watch_;
    std::optional<std::int64_t> limit_;
    bool is_watching_;
    std::vector<std::wstring> directories_;
    std::map<DWORD, HANDLE> threads_;
    std::map<Address, Breakpoint> breakpoints_;
    std::map<DWORD, Address> stepping_;
    std::map<DWORD, Call> pending_;
    std::map<HANDLE, OpenFile> open_;
    int changes_ = 0;
    DWORD current_thread_ = 0;
};

/// Lets go an event of another process than the one watched: one that a start which reported
/// failure had made, and that has been ended since.
void let_go(const DEBUG_EVENT& event) {
    if (event.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT) {
        ::CloseHandle(event.u.CreateProcessInfo.hFile);
    } else if (event.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT) {
        ::CloseHandle(event.u.LoadDll.hFile);
    }
    ::ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
}

}  // namespace

Ending run_watched(const std::vector<std::string>& words, StandardHandles handles,
                   const Watch& watch, int time_limit) {
    const Child child(words, handles, DEBUG_ONLY_THIS_PROCESS);
    const PROCESS_INFORMATION process{.hProcess = child.process(), .dwProcessId = child.id()};
    child.resume();

    Ending ending;
    Debuggee debuggee(process, watch);
    const Deadline deadline = deadline_in(std::chrono::seconds(time_limit));
    for (bool running = true; running;) {
        DEBUG_EVENT event{};
        if (::WaitForDebugEvent(&event, milliseconds_until(deadline)) == 0) {
            if (std::chrono::steady_clock::now() < deadline) continue;
            // The child, which may stand stopped at an event, is let go and ended with the rest.
            ::DebugActiveProcessStop(child.id());
            child.end();
            throw std::runtime_error(child.program() + " has not ended within " +
                                     std::to_string(time_limit) + " s under the debugger");
        }
        if (event.dwProcessId != child.id()) {
            let_go(event);
            continue;
        }
        try {
            running = debuggee.handle(event, ending.exit_code);
        } catch (...) {
            // The debugger has failed: the program, which stands stopped at the event, ends too.
            ::DebugActiveProcessStop(child.id());
            child.end();
            throw;
        }
    }
    if (!child.wait_until(deadline_in(ending_time))) {
        throw std::runtime_error(child.program() + " has not ended within " +
                                 std::to_string(ending_time.count()) + " s of its last event");
    }
    ending.changes = debuggee.changes();
    return ending;
}

void announce_the_body() {
    // A breakpoint, which a process that no debugger follows must not meet.
    if (::IsDebuggerPresent() != 0) asm volatile("int3" : : "a"(body_begins));
}

}  // namespace fravel::kit::windows
