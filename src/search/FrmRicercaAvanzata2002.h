// The advanced-search filter window, shown beside the search window while its toggle is
// down. For now an empty window.
#pragma once

#include <memory>

#include "platform/forms/Form.h"

namespace vek {

class FrmRicercaAvanzata2002 : public forms::Form {
public:
    FrmRicercaAvanzata2002();

    // The default instance (created on first use, not loaded).
    static FrmRicercaAvanzata2002& Instance();
    static bool HasInstance();

protected:
    void Design() override;
};

}  // namespace vek
