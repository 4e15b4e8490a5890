/* Converts TAI seconds 0 to UTC text and computes one swath bound, through the installed
 * headers and libraries. Prints "<time status> <text> <bounds status> <ascending lower>". */
#include <stdio.h>

#include <bnd_swath.h>
#include <qtk_time.h>

int main(void) {
  char text[32] = "";
  float ascLower, ascUpper, descLower, descUpper, ascWrap, descWrap;
  const int timeStatus = QTK_TD_TAItoUTC(0.0, text);
  const int boundStatus = BNDspatialBound("spa_model_params.dat", &ascLower, &ascUpper, &descLower,
                                          &descUpper, &ascWrap, &descWrap, 40.0f, 0.0f, 0.0f, 0.0f,
                                          0.0f);
  printf("%d %s %d %.4f\n", timeStatus, text, boundStatus, (double)ascLower);
  return 0;
}
