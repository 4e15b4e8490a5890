// gdal_errors.h: GDAL's error reports caught for one call of a writer on this thread, so
// that GDAL prints nothing and the first failure's text reaches the status (internal).
#ifndef KOVA_GIS_GDAL_ERRORS_H
#define KOVA_GIS_GDAL_ERRORS_H

#include <cpl_error.h>

#include <string>

namespace kova {
namespace gisdetail {

// While alive, GDAL's errors and warnings on this thread are kept here instead of printed
// (CPLPushErrorHandlerEx acts on the calling thread only).
class GdalErrorCatcher {
 public:
  GdalErrorCatcher() {
    CPLErrorReset();
    CPLPushErrorHandlerEx(&GdalErrorCatcher::handle, this);
  }
  ~GdalErrorCatcher() { CPLPopErrorHandler(); }
  GdalErrorCatcher(const GdalErrorCatcher &) = delete;
  GdalErrorCatcher &operator=(const GdalErrorCatcher &) = delete;

  bool failed() const { return failed_; }
  // The first failure's text, else the first warning's, else empty.
  const std::string &text() const { return failed_ ? failure_ : warning_; }

 private:
  static void CPL_STDCALL handle(CPLErr kind, CPLErrorNum, const char *message) {
    auto *self = static_cast<GdalErrorCatcher *>(CPLGetErrorHandlerUserData());
    const std::string text = message != nullptr ? message : "";
    if (kind == CE_Failure || kind == CE_Fatal) {
      if (!self->failed_) self->failure_ = text;
      self->failed_ = true;
    } else if (kind == CE_Warning && self->warning_.empty()) {
      self->warning_ = text;
    }
  }
  bool failed_ = false;
  std::string failure_;
  std::string warning_;
};

}  // namespace gisdetail
}  // namespace kova

#endif  // KOVA_GIS_GDAL_ERRORS_H
