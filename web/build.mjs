// Builds the page into static files: index.html, app.js, app.css and the land outlines in
// data/. Usage: node build.mjs [--outdir DIR] (default: dist beside this file).
import { build } from 'esbuild';
import { copyFile, mkdir, rm } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
let outdir = join(here, 'dist');
for (let i = 0; i < args.length; ++i) {
  if (args[i] === '--outdir' && i + 1 < args.length) outdir = resolve(args[++i]);
  else if (args[i].startsWith('--outdir=')) outdir = resolve(args[i].slice('--outdir='.length));
  else {
    console.error(`build.mjs: unexpected argument '${args[i]}' (usage: node build.mjs [--outdir DIR])`);
    process.exit(2);
  }
}

const require = createRequire(import.meta.url);
const atlas = dirname(require.resolve('world-atlas/land-110m.json'));

await rm(outdir, { recursive: true, force: true });
await mkdir(join(outdir, 'data'), { recursive: true });
await build({
  entryPoints: { app: join(here, 'src/main.js') },
  bundle: true,
  format: 'esm',
  target: ['es2020'],
  minify: true,
  sourcemap: false,
  legalComments: 'eof',
  outdir,
  logLevel: 'warning',
});
await build({
  entryPoints: { app: join(here, 'src/style.css') },
  bundle: true,
  minify: true,
  outdir,
  logLevel: 'warning',
});
await copyFile(join(here, 'src/index.html'), join(outdir, 'index.html'));
for (const name of ['land-110m.json', 'land-50m.json']) {
  await copyFile(join(atlas, name), join(outdir, 'data', name));
}
await copyFile(join(atlas, 'LICENSE'), join(outdir, 'data', 'LICENSE-world-atlas'));
console.log(`page built in ${outdir}`);
