#include "backends/sdl/SystemStartUp.h"

#include <dlfcn.h>
#if defined(__linux__) && !defined(__ANDROID__)
#include <link.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace sdl {

#if defined(__linux__) && !defined(__ANDROID__)
namespace {

// Whether it is the code the kernel maps into every process (the vDSO).
bool IsKernelsOwn(const dl_phdr_info& info) {
    const std::uintptr_t kernels = getauxval(AT_SYSINFO_EHDR);
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info.dlpi_phdr[i];
        const std::uintptr_t begin = info.dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_LOAD && kernels >= begin && kernels < begin + segment.p_memsz) {
            return true;
        }
    }
    return false;
}

// Whether the loader had to write into the object's code to relocate it: its code pages are
// then the process's own copies, not the file's.
bool HasTextRelocations(const dl_phdr_info& info) {
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        if (info.dlpi_phdr[i].p_type != PT_DYNAMIC) {
            continue;
        }
        const auto* entry =
            reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + info.dlpi_phdr[i].p_vaddr);
        for (; entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_TEXTREL ||
                (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL) != 0)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace
#endif

SystemStartUp::SystemStartUp(std::filesystem::path assetRoot, bool loadGl)
    : m_assetRoot(std::move(assetRoot)), m_loadGl(loadGl), m_audio(m_opened.get_future()) {
    m_thread = SDL_CreateThread(&SystemStartUp::Open, "start-up", this);
    if (m_thread == nullptr) {
        Open(this);
    }
}

SystemStartUp::~SystemStartUp() {
    if (m_thread != nullptr) {
        SDL_WaitThread(m_thread, nullptr);
    }
}

int SystemStartUp::Open(void* startUp) {
    auto& self = *static_cast<SystemStartUp*>(startUp);
    self.m_opened.set_value(std::make_unique<SdlAudioDevice>(self.m_assetRoot));
    if (self.m_loadGl) {
        LoadGl();
    }
    return 0;
}

void SystemStartUp::LoadGl() {
#if defined(__linux__) && !defined(__ANDROID__)
    const int loadedBefore = LoadedObjects();
    // The flags SDL opens them with, so that its own opening finds them as they are.
    constexpr int Flags = RTLD_NOW | RTLD_LOCAL;
    dlopen("libGL.so.1", Flags);
    void* mesa = dlopen("libGLX_mesa.so.0", Flags);
    // Mesa's drivers sit in its folder of drivers beside its GLX library, every GPU's and the
    // software rasteriser's one file under several names; a folder named for Mesa to look in
    // instead is left to Mesa.
    char folder[PATH_MAX] = {};
    if (mesa != nullptr && std::getenv("LIBGL_DRIVERS_PATH") == nullptr &&
        dlinfo(mesa, RTLD_DI_ORIGIN, folder) == 0) {
        dlopen((std::filesystem::path(folder) / "dri" / "swrast_dri.so").c_str(), Flags);
    }
    ForgetCodeTouchedWhileLoading(loadedBefore);
#endif
}

int SystemStartUp::LoadedObjects() {
    int count = 0;
#if defined(__linux__) && !defined(__ANDROID__)
    dl_iterate_phdr(
        [](dl_phdr_info*, std::size_t, void* counted) {
            ++*static_cast<int*>(counted);
            return 0;
        },
        &count);
#endif
    return count;
}

void SystemStartUp::ForgetCodeTouchedWhileLoading([[maybe_unused]] int loadedBefore) {
    // Loading LLVM (beneath Mesa's software rasteriser) runs its thousands of static
    // constructors, spread over its whole 100 MB of code, and the kernel maps the pages around
    // every one it runs: about 20 MB of the process's memory holds code that never runs again.
    ForgetReadOnlyPages(loadedBefore);
}

void SystemStartUp::ForgetStartUpPages() {
    // Opening the display, the fonts, the sound server and reading the content ran code (and
    // read tables) in nearly every library that the frames after never use again.
    ForgetReadOnlyPages(0);
}

void SystemStartUp::ForgetReadOnlyPages([[maybe_unused]] int loadedBefore) {
#if defined(__linux__) && !defined(__ANDROID__)
    // Unmapping the pages of code and read-only data hands them back (the file keeps them; a
    // page that is used again is mapped again from it). Only what nothing ever writes:
    // writable and relocated segments keep what loading wrote there.
    struct Objects {
        int index = 0;
        int loadedBefore = 0;
        long page = 0;
    } objects{0, loadedBefore, sysconf(_SC_PAGESIZE)};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& seen = *static_cast<Objects*>(data);
            if (seen.index++ < seen.loadedBefore || seen.page <= 0 || IsKernelsOwn(*info) ||
                HasTextRelocations(*info)) {
                return 0;  // the kernel's own page, or code the loader wrote into
            }
            const auto page = static_cast<std::uintptr_t>(seen.page);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) != 0) {
                    continue;
                }
                // Whole pages inside the segment only: its first and last may share a page with
                // data.
                const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
                const std::uintptr_t first = (begin + page - 1) & ~(page - 1);
                const std::uintptr_t end = (begin + segment.p_filesz) & ~(page - 1);
                if (end > first) {
                    madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
                }
            }
            return 0;
        },
        &objects);
#endif
}

std::unique_ptr<SdlAudioDevice> SystemStartUp::TakeAudio() {
    return m_audio.valid() ? m_audio.get() : nullptr;
}

}  // namespace sdl
