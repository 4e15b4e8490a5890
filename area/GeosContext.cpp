// GeosContext: the GEOS context of one call of the area library.
//
// Given:    nothing
// Returned: a reentrant GEOS context (GEOS_init_r), finished with the object; handle() is
//           null when GEOS could not make one. lastError() is the last error GEOS reported
//           on it, on one line, or "GEOS gave no reason".
// Notes:    Every GEOS call of the library goes through a context made for that call, so that
//           calls from many threads never share GEOS state.
// Calls:    GEOS_init_r, GEOS_finish_r, GEOSContext_setErrorMessageHandler_r, shownText.
#include "area_detail.h"

namespace kova {
namespace area_detail {

GeosContext::GeosContext() : handle_(GEOS_init_r()) {
  if (handle_ != nullptr)
    GEOSContext_setErrorMessageHandler_r(handle_, &GeosContext::onError, this);
}

GeosContext::~GeosContext() {
  if (handle_ != nullptr) GEOS_finish_r(handle_);
}

void GeosContext::onError(const char *message, void *self) {
  static_cast<GeosContext *>(self)->lastError_ = message == nullptr ? "" : message;
}

std::string GeosContext::lastError() const {
  return lastError_.empty() ? std::string("GEOS gave no reason") : shownText(lastError_, 200);
}

}  // namespace area_detail
}  // namespace kova
