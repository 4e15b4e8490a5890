// Starts the development server on a free loopback port, runs a command with KOVA_WEB_URL
// naming it, stops the server and exits with the command's status.
//   node tests/with-dev-server.mjs [dev-server options] -- COMMAND [ARGS...]
// When the page is not built (no index.html in the --www directory) it runs nothing and
// exits 77 (skipped) with a line saying why: the text of the file KOVA_WEB_NOT_BUILT names,
// which the build leaves when `npm ci` failed.
import { spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const argv = process.argv.slice(2);
const split = argv.indexOf('--');
if (split < 0 || split === argv.length - 1) {
  console.error('usage: node tests/with-dev-server.mjs [dev-server options] -- COMMAND [ARGS...]');
  process.exit(2);
}
const serverArgs = argv.slice(0, split);
const [command, ...commandArgs] = argv.slice(split + 1);

// The page's directory as the development server takes it (default: dist beside it).
function wwwOf(args) {
  for (let i = 0; i < args.length; ++i) {
    if (args[i].startsWith('--www=')) return resolve(args[i].slice('--www='.length));
    if (args[i] === '--www' && i + 1 < args.length) return resolve(args[i + 1]);
  }
  return join(here, '..', 'dist');
}
const www = wwwOf(serverArgs);
if (!existsSync(join(www, 'index.html'))) {
  const note = process.env.KOVA_WEB_NOT_BUILT;
  const why = note && existsSync(note) ? readFileSync(note, 'utf8').trim() : 'build the target web first';
  console.log(`skipped: the page is not built in ${www}: ${why}`);
  process.exit(77);
}

const server = spawn(process.execPath, [join(here, '..', 'dev-server.mjs'), '--port', '0', ...serverArgs], {
  stdio: ['ignore', 'pipe', 'inherit'],
});
const url = await new Promise((resolve, reject) => {
  let seen = '';
  const timer = setTimeout(() => reject(new Error('the development server did not start within 20 s')), 20000);
  server.stdout.on('data', (chunk) => {
    seen += chunk;
    const m = /listening on (http:\/\/127\.0\.0\.1:\d+\/)/.exec(seen);
    if (m) {
      clearTimeout(timer);
      resolve(m[1]);
    }
  });
  server.on('exit', (code) => {
    clearTimeout(timer);
    reject(new Error(`the development server ended (status ${code}) before it listened`));
  });
}).catch((error) => {
  console.error(error.message);
  process.exit(1);
});
console.log(`development server at ${url}`);

const child = spawn(command, commandArgs, { stdio: 'inherit', env: { ...process.env, KOVA_WEB_URL: url } });
const status = await new Promise((resolve) => child.on('exit', (code, signal) => resolve(code ?? (signal ? 1 : 0))));
server.kill('SIGTERM');
process.exit(status);
