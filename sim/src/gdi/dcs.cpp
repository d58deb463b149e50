// Only the simulation: the device contexts GDI makes (the display's, memory contexts).
#include "gdi_state.h"

namespace qv::sim {

bool IsDisplayKind(DcKind kind) {
    return kind == DcKind::Display || kind == DcKind::Screen || kind == DcKind::Window;
}

} // namespace qv::sim

namespace qv::sys {

using sim::DcKind;
using sim::FindDc;

HDC CreateDCA(const char* driver) {
    if (sim::ShouldFail(sim::Op::CreateDCA) || driver == nullptr) {
        return nullptr;
    }
    return sim::SameText(driver, "DISPLAY") ? sim::NewDc(DcKind::Display, nullptr) : nullptr;
}

HDC CreateCompatibleDC(HDC dc) {
    if (sim::ShouldFail(sim::Op::CreateCompatibleDC) || (dc != nullptr && FindDc(dc) == nullptr)) {
        return nullptr;
    }
    HDC memory = sim::NewDc(DcKind::Memory, nullptr);
    sim::SelectionOf(memory);
    return memory;
}

bool DeleteDC(HDC dc) {
    sim::SimDc* d = FindDc(dc);
    if (d == nullptr || (d->kind != DcKind::Display && d->kind != DcKind::Memory)) {
        return false;
    }
    sim::ForgetSelections(dc);
    return sim::FreeDc(dc);
}

} // namespace qv::sys
