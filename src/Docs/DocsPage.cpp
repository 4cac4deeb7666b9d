/*
 * Holds the documentation page as one raw string that is served unchanged. Its script fetches
 * openapi.json relative to the page's own address. render then fills the title and intro from info
 * and from the ErrorBody schema, groups each operation under its first tag into sections sorted by
 * tag, and builds each one with operationView as a collapsible details block. The filter box
 * lower-cases its text, splits it on blanks and shows an operation only when every word occurs in
 * its data-key; it hides empty sections and updates the route count. A failed fetch or parse puts
 * the error text in place of the list.
 */
#include "Docs/DocsPage.h"

namespace navro::docs {

// Text from the document reaches the page through append, textContent and setAttribute, never as
// markup. resolve follows $ref chains by splitting a pointer such as
// "#/components/responses/Unauthorized" on "/", dropping the "#" and walking from the document
// root. operationView marks an operation "(no token)" when its security list is empty or absent,
// and builds its data-key from tags, method and path, so typing "get cor" finds GET /Cor/{cor}.
// The page text must not contain the raw string's closing delimiter.
const std::string_view kDocsPage = R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>NAVROServidorAPL API</title>
<style>
body { font: 14px/1.4 sans-serif; margin: 0 2em 2em; color: #222; }
header { position: sticky; top: 0; background: #fff; padding: 1em 0; border-bottom: 1px solid #ccc; }
input { width: 30em; padding: .3em; font: inherit; }
h2 { margin: 1.2em 0 .3em; font-size: 1.1em; }
details { margin: .2em 0; border: 1px solid #ddd; border-radius: 3px; }
summary { cursor: pointer; padding: .3em .5em; font-family: monospace; }
.m { display: inline-block; width: 4.5em; font-weight: bold; }
.get { color: #1565c0; } .post { color: #2e7d32; } .patch, .put { color: #ef6c00; } .delete { color: #c62828; }
.open { color: #777; font-family: sans-serif; font-size: .9em; }
.body { padding: 0 1em .5em; }
table { border-collapse: collapse; } td, th { text-align: left; padding: .1em .8em .1em 0; vertical-align: top; }
code, pre { font-family: monospace; } pre { background: #f5f5f5; padding: .5em; }
</style>
</head>
<body>
<header>
<strong id="title">NAVROServidorAPL</strong> &middot; <a href="openapi.json">openapi.json</a><br>
<input id="filter" type="search" placeholder="Filter by resource, method or path" autofocus>
<span id="count"></span>
</header>
<p id="intro"></p>
<div id="list">Loading /openapi.json&hellip;</div>
<script>
"use strict";
const el = (tag, attrs = {}, ...children) => {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, v);
  for (const c of children) e.append(c);
  return e;
};
const resolve = (doc, o) => {
  while (o && o.$ref) o = o.$ref.split("/").slice(1).reduce((x, k) => x[k], doc);
  return o;
};
function operationView(doc, path, method, op) {
  const item = el("details", { "data-key": (op.tags.join(" ") + " " + method + " " + path).toLowerCase() });
  const open = (op.security || []).length === 0 ? " (no token)" : "";
  item.append(el("summary", {}, el("span", { class: "m " + method }, method.toUpperCase()), path,
                 el("span", { class: "open" }, open)));
  const body = el("div", { class: "body" });
  if (op.description) body.append(el("p", {}, op.description));
  const params = op.parameters || [];
  if (params.length) {
    const t = el("table", {}, el("tr", {}, el("th", {}, "Parameter"), el("th", {}, "In"), el("th", {}, "")));
    for (const p of params)
      t.append(el("tr", {}, el("td", {}, el("code", {}, p.name)), el("td", {}, p.in + (p.required ? ", required" : "")),
                  el("td", {}, p.description || "")));
    body.append(t);
  }
  if (op.requestBody) body.append(el("p", {}, "Body: ", resolve(doc, op.requestBody.content["application/json"].schema).description));
  const answers = el("table", {}, el("tr", {}, el("th", {}, "Status"), el("th", {}, "Answer")));
  for (const [status, r] of Object.entries(op.responses))
    answers.append(el("tr", {}, el("td", {}, status), el("td", {}, resolve(doc, r).description)));
  body.append(answers);
  item.append(body);
  return item;
}
function render(doc) {
  document.getElementById("title").textContent = doc.info.title + " " + doc.info.version;
  const intro = document.getElementById("intro");
  intro.append(doc.info.description, " ", doc.components.schemas.ErrorBody.items.description,
               el("pre", {}, '[{"method-error-400": "Não foi possível buscar cor: Nenhum registro encontrado."}]'));
  const byTag = new Map();
  for (const [path, item] of Object.entries(doc.paths))
    for (const [method, op] of Object.entries(item)) {
      const tag = op.tags[0];
      if (!byTag.has(tag)) byTag.set(tag, []);
      byTag.get(tag).push(operationView(doc, path, method, op));
    }
  const list = document.getElementById("list");
  list.textContent = "";
  for (const tag of [...byTag.keys()].sort()) {
    const section = el("section", {}, el("h2", {}, tag));
    for (const op of byTag.get(tag)) section.append(op);
    list.append(section);
  }
  const filter = document.getElementById("filter");
  const apply = () => {
    const words = filter.value.toLowerCase().split(/\s+/).filter(Boolean);
    let shown = 0;
    for (const section of list.children) {
      let any = false;
      for (const d of section.querySelectorAll("details")) {
        const hit = words.every(w => d.dataset.key.includes(w));
        d.hidden = !hit;
        if (hit) { any = true; shown++; }
      }
      section.hidden = !any;
    }
    document.getElementById("count").textContent = shown + " routes";
  };
  filter.addEventListener("input", apply);
  apply();
}
fetch("openapi.json").then(r => r.json()).then(render).catch(e => {
  document.getElementById("list").textContent = "Could not read openapi.json: " + e;
});
</script>
</body>
</html>
)html";

}  // namespace navro::docs
