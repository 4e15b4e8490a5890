/* c_caller: a C99 program that includes the time library's header and links the library,
 * so that C callers keep compiling and linking. It converts the first instant of 1999
 * (UTC text) to TAI seconds, and the middle of the leap second before it back to text,
 * with the fixture leap-second table that NDCFILES names. Exit status 0 when both
 * results are right, 1 otherwise. */
#include <stdio.h>
#include <string.h>

#include "qtk_time.h"

int main(void) {
  const char *utc = "1999-01-01T00:00:00Z";
  const TaiSeconds expectedTai = 189302405.0;
  const char *expectedText = "1998-12-31T23:59:60.500000Z";
  TaiSeconds tai = 0.0;
  char text[28];
  int status;
  int failed = 0;

  status = QTK_TD_UTCtoTAI(utc, &tai);
  printf("QTK_TD_UTCtoTAI(%s) = %.1f, status %d\n", utc, tai, status);
  if (status != TIME_OK || tai != expectedTai) {
    failed = 1;
  }

  status = QTK_TD_TAItoUTC(expectedTai - 0.5, text);
  printf("QTK_TD_TAItoUTC(%.1f) = %s, status %d\n", expectedTai - 0.5,
         status == TIME_OK ? text : "(none)", status);
  if (status != TIME_OK || strcmp(text, expectedText) != 0) {
    failed = 1;
  }

  printf("%s\n", failed ? "FAILED" : "OK");
  return failed;
}
