// Starts the development server on a free loopback port, runs a command with KOVA_WEB_URL
// naming it, stops the server and exits with the command's status.
//   node tests/with-dev-server.mjs [dev-server options] -- COMMAND [ARGS...]
import { spawn } from 'node:child_process';
import { dirname, join } from 'node:path';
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
