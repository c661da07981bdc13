// Printed documents: a cairo PDF surface whose pages are drawn through a Dc in 96-dpi
// pixel units.
#include <cairo-pdf.h>
#include <cairo.h>

#include "platform/base/VbError.h"
#include "platform/gfx/Gfx.h"
#include "platform/gfx/detail/DcImpl.h"

namespace vek::gfx {

// Draws a document into a PDF file through one cairo surface and one drawing context that serve
// all its pages. The constructor opens both and hands the context to a Dc, which callers get from
// Page. NewPage closes the current page and Finish closes the file, after which Page and NewPage
// throw. The Dc owns its state; dc_state is a plain pointer to it, kept so that Finish can mark it
// finished too.
struct PdfDocument::Impl {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    std::unique_ptr<Dc> dc;
    Dc::Impl* dc_state = nullptr;
    int pages = 0;
    bool finished = false;
    std::string path;
};

PdfDocument::PdfDocument(const std::string& path, Size page_pixels) : m_impl(std::make_unique<Impl>()) {
    if (page_pixels.cx <= 0 || page_pixels.cy <= 0)
        throw VbError(vberr::kInvalidPropertyValue, "Printer", "Formato della pagina non valido");
    m_impl->path = path;
    // PDF sizes are in points, 72 to the inch, so 960 pixels become 720 points.
    m_impl->surface = cairo_pdf_surface_create(path.c_str(), page_pixels.cx * 72.0 / 96.0, page_pixels.cy * 72.0 / 96.0);
    if (cairo_surface_status(m_impl->surface) != CAIRO_STATUS_SUCCESS) {
        // A constructor that throws gets no destructor call, so the failed surface is released
        // here.
        cairo_surface_destroy(m_impl->surface);
        m_impl->surface = nullptr;
        throw VbError(vberr::kPathFileAccessError, "Printer", "Impossibile scrivere il file " + path);
    }
    m_impl->cr = cairo_create(m_impl->surface);
    cairo_scale(m_impl->cr, 72.0 / 96.0, 72.0 / 96.0);
    auto state = std::make_unique<Dc::Impl>();
    state->page = m_impl->cr;
    state->page_size = page_pixels;
    m_impl->dc_state = state.get();
    m_impl->dc.reset(new Dc(std::move(state)));
}

PdfDocument::~PdfDocument() {
    try {
        if (!m_impl->finished) Finish();
    } catch (const VbError&) {
        // Nothing to report to from a destructor; the file is simply incomplete.
    }
    if (m_impl->cr) cairo_destroy(m_impl->cr);
    if (m_impl->surface) cairo_surface_destroy(m_impl->surface);
}

Dc& PdfDocument::Page() {
    if (m_impl->finished) throw VbError(vberr::kPrinterError, "Printer", "Il documento di stampa è già chiuso");
    if (m_impl->pages == 0) m_impl->pages = 1;
    return *m_impl->dc;
}

void PdfDocument::NewPage() {
    if (m_impl->finished) throw VbError(vberr::kPrinterError, "Printer", "Il documento di stampa è già chiuso");
    // A first call with no Page before it still counts the page being closed, so the count goes
    // from 0 to 2.
    if (m_impl->pages == 0) m_impl->pages = 1;
    cairo_show_page(m_impl->cr);
    ++m_impl->pages;
}

void PdfDocument::Finish() {
    if (m_impl->finished) return;
    // Set before the surface is closed, so the destructor does not try again after a failure.
    m_impl->finished = true;
    m_impl->dc_state->finished = true;
    if (m_impl->pages == 0) m_impl->pages = 1;  // the file always holds one page at least
    // Closing writes the remaining output, so the status is read only afterwards.
    cairo_surface_finish(m_impl->surface);
    if (cairo_surface_status(m_impl->surface) != CAIRO_STATUS_SUCCESS)
        throw VbError(vberr::kPrinterError, "Printer", "Impossibile scrivere il file " + m_impl->path);
}

int PdfDocument::PageCount() const { return m_impl->pages; }

}  // namespace vek::gfx
