// A static server for the page folder on 127.0.0.1 (tests and scripts/serve-web.sh use it).
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".json": "application/json", ".webmanifest": "application/manifest+json", ".png": "image/png",
  ".data": "application/octet-stream", ".txt": "text/plain; charset=utf-8",
};

// Serves `root`; resolves with {server, url}. port 0 picks a free one.
export function serve(root, {host = "127.0.0.1", port = 0} = {}) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://x");
    let rel = decodeURIComponent(url.pathname);
    if (rel.endsWith("/")) rel += "index.html";
    const file = path.join(root, path.normalize(rel));
    if (!file.startsWith(path.resolve(root))) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404, {"Content-Type": "text/plain"}).end("not found");
        return;
      }
      res.writeHead(200, {"Content-Type": types[path.extname(file)] || "application/octet-stream",
                          "Cache-Control": "no-cache"});
      res.end(body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve({server, url: `http://${host}:${server.address().port}/`}));
  });
}

// node serve.mjs FOLDER [HOST] [PORT]
if (import.meta.url === `file://${process.argv[1]}`) {
  const [root, host = "127.0.0.1", port = "8080"] = process.argv.slice(2);
  const {url} = await serve(path.resolve(root), {host, port: Number(port)});
  console.log(`serving ${root} at ${url}`);
}
