/* Converts TAI seconds 0 to UTC text and computes one swath bound, through the installed
 * headers (as <kova/...>) and libraries, on the installed data: CONSUMER_DATADIR is the
 * package's data directory (kova_DATADIR from find_package, or pkg-config's datadir).
 * Prints "<time status> <text> <bounds status> <ascending lower>". */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <kova/bnd_swath.h>
#include <kova/qtk_time.h>

int main(void) {
  char text[32] = "";
  float ascLower, ascUpper, descLower, descUpper, ascWrap, descWrap;
  /* The parameter file is named relative to the working directory, as the programs read it. */
  if (chdir(CONSUMER_DATADIR) != 0) {
    perror(CONSUMER_DATADIR);
    return 1;
  }
  setenv("NDCFILES", CONSUMER_DATADIR, 1);
  const int timeStatus = QTK_TD_TAItoUTC(0.0, text);
  const int boundStatus =
      BNDspatialBound("spa_model_params.dat", &ascLower, &ascUpper, &descLower, &descUpper,
                      &ascWrap, &descWrap, 40.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  printf("%d %s %d %.4f\n", timeStatus, text, boundStatus, (double)ascLower);
  return 0;
}
