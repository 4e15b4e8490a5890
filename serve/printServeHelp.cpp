// printServeHelp: the --help text of `overflights serve`.
//
// Given:    stream  where to write it (standard output for --help)
// Returned: nothing; every option, the routes, the limits and the exit statuses are
//           described.
#include "serve.h"

// Writes the usage text as one string literal, joined from its adjacent pieces, in a single fputs
// call, so a percent sign added to it would print as it stands. runServe calls it with stdout when
// parseServeArgs returns kHelp, before any data is opened or any port bound, and then exits with
// 0; bad usage prints only a pointer to --help. The numbers are typed into the text, not taken
// from the option table: the port range 0 .. 65535 stands both here and in parseServeArgs'
// kOptions, so a changed range, default, route or exit status must be edited here too. The stream
// stays open and is not flushed here.
void printServeHelp(std::FILE *stream) {
  std::fputs(
      "Usage: overflights serve [--host ADDRESS] [--port PORT] [--data DIR]\n"
      "                         [--www DIR] [--threads N] [--max-days N]\n"
      "                         [--max-sites N] [--max-cells N] [--time-limit S]\n"
      "                         [--max-body KIB]\n"
      "\n"
      "Serves the planner in a browser: the page at /, and the command line's\n"
      "answers, byte for byte, at\n"
      "  GET  /api/passes?start=&stop=&lat=&lon=&radius=&band=&format=&tz=\n"
      "       format json (the default), csv, ics, kml or text, as --format\n"
      "  GET  /api/map.svg?start=&stop=&lat=&lon=&radius=&band=   the --map SVG\n"
      "  GET  /api/coverage?region=S,W,N,E&cell=&start=&stop=&radius=&format=\n"
      "       the --region run: json (the default), geojson, csv or kml\n"
      "  GET  /api/map.svg?region=&cell=&start=&stop=&radius=&figure=\n"
      "       the region's heat map (figure: --map-figure)\n"
      "  POST /api/sites?start=&stop=&radius=&stats=&format=   the sites CSV as\n"
      "       the body: the --sites run, json by default\n"
      "  GET  /api/health\n"
      "Every parameter is the option of the same name and is checked as the\n"
      "command line checks it; a bad one answers 400 {\"error\": \"<message>\"}.\n"
      "\n"
      "  --host ADDRESS      address to listen on (default 127.0.0.1: this machine\n"
      "                      only; anything else makes the planner reachable from\n"
      "                      the network)\n"
      "  --port PORT         TCP port, 0 .. 65535 (default 8080; 0: any free port,\n"
      "                      printed on start)\n"
      "  --data DIR          the prediction data, as for overflights --data\n"
      "  --www DIR           the page's built files (default: share/kova/www of the\n"
      "                      installation, else the build tree's www directory);\n"
      "                      without an index.html there, / says that the page is\n"
      "                      not built (503) and the API still answers\n"
      "  --threads N         requests answered at once (default 0: one per core,\n"
      "                      at least 4)\n"
      "Limits (a query above them answers 422 with a message):\n"
      "  --max-days N        days one query may span, both dates included\n"
      "                      (default 366)\n"
      "  --max-sites N       sites one site list may hold (default 1000)\n"
      "  --max-cells N       cells one coverage query may hold (default 20000)\n"
      "  --time-limit S      seconds a query may take; a slower one answers 503\n"
      "                      (default 30)\n"
      "  --max-body KIB      KiB a request body may hold; more answers 413\n"
      "                      (default 1024)\n"
      "\n"
      "  -h, --help          show this text and exit\n"
      "\n"
      "On start the server prints \"overflights: serving on http://HOST:PORT/\";\n"
      "it stops on SIGINT (Ctrl-C) or SIGTERM.\n"
      "Exit status: 0 stopped by a signal, 1 it could not start (data, address),\n"
      "2 bad usage.\n",
      stream);
}
