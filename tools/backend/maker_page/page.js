"use strict";
// The maker's page: polls the backend for what players sent and edits the
// remote configuration. Everything from players is shown as text, never as markup.
(() => {
  const token = new URLSearchParams(location.search).get("token") || "";
  const api = (route, extra) => "/maker/api/" + route + "?token=" + encodeURIComponent(token) + (extra || "");
  const requests = new Map();  // id -> request, all received so far
  let lastId = 0;

  const byId = (id) => document.getElementById(id);
  function cell(row, text, className) {
    const td = document.createElement("td");
    td.textContent = text === null || text === undefined ? "" : String(text);
    if (className) td.className = className;
    row.appendChild(td);
    return td;
  }
  function fillTable(table, rows, emptyText, render) {
    const body = byId(table).tBodies[0];
    body.replaceChildren();
    if (rows.length === 0) {
      const tr = body.insertRow();
      tr.className = "empty";
      const td = cell(tr, emptyText);
      td.colSpan = byId(table).tHead.rows[0].cells.length;
      return;
    }
    for (const item of rows) render(body.insertRow(), item);
  }
  function setLive(ok, text) {
    const live = byId("live");
    live.className = "live " + (ok ? "on" : "off");
    live.textContent = text;
  }
  async function getJson(url) {
    const answer = await fetch(url, { cache: "no-store" });
    if (!answer.ok) throw new Error(answer.status + " " + answer.statusText);
    return answer.json();
  }

  // Requests, newest first, with the filters applied.
  function showRequests() {
    const kind = byId("filter-kind").value;
    const player = byId("filter-player").value;
    const level = byId("filter-level").value;
    const shown = [...requests.values()]
      .sort((a, b) => b.id - a.id)
      .filter((r) => (!kind || r.kind === kind) && (!player || r.player === player) &&
                     (level === "" || r.level === Number(level)));
    byId("request-count").textContent = shown.length + " of " + requests.size;
    fillTable("requests", shown, "nothing received yet", (tr, r) => {
      tr.dataset.kind = r.kind;
      cell(tr, r.id, "number");
      cell(tr, r.time.replace("T", " ").replace("Z", ""), "time");
      const kindCell = cell(tr, "");
      const badge = document.createElement("span");
      badge.className = "kind " + r.kind.replace(/ /g, "-");
      badge.textContent = r.kind;
      kindCell.appendChild(badge);
      cell(tr, r.method + " " + r.path + (r.accessKey ? "  (access key)" : ""));
      cell(tr, r.status, r.status === 200 ? "status-ok" : "status-refused");
      cell(tr, r.player ? r.player.slice(0, 8) + "…" : "").title = r.player;
      cell(tr, r.level, "number");
      cell(tr, r.body, "body");
    });
    const players = byId("filter-player");
    const known = new Set([...players.options].map((o) => o.value));
    for (const r of requests.values()) {
      if (r.player && !known.has(r.player)) {
        known.add(r.player);
        players.add(new Option(r.player, r.player));
      }
    }
  }

  async function pollRequests() {
    const answer = await getJson(api("requests", "&after=" + lastId));
    for (const r of answer.requests) {
      requests.set(r.id, r);
      lastId = Math.max(lastId, r.id);
    }
    if (answer.requests.length > 0 || requests.size === 0) showRequests();
  }

  async function pollSummary() {
    const summary = await getJson(api("summary"));
    fillTable("levels", summary.levels, "no level records yet", (tr, l) => {
      cell(tr, l.level, "number");
      cell(tr, l.plays, "number");
      cell(tr, l.fails, "number");
      cell(tr, l.passes, "number");
      cell(tr, l.medianPassSeconds === null ? "–" : l.medianPassSeconds, "number");
      cell(tr, l.playersStoppedHere, "number");
    });
    byId("players").textContent = summary.players + (summary.players === 1 ? " player" : " players") + " with level records";
    fillTable("placements", summary.placements, "no ad records yet", (tr, p) => {
      cell(tr, p.kind);
      cell(tr, p.placement);
      cell(tr, p.records, "number");
      cell(tr, p.levels.join(", "));
    });
  }

  async function poll() {
    try {
      await pollRequests();
      await pollSummary();
      setLive(true, "live · " + new Date().toLocaleTimeString());
    } catch (error) {
      setLive(false, "backend unreachable (" + error.message + ")");
    }
    setTimeout(poll, 1000);
  }

  // The configuration form: one input per field, typed as the field is.
  let fieldTypes = [];
  function inputFor(field) {
    const input = document.createElement("input");
    input.id = "field-" + field.name;
    input.name = field.name;
    if (field.type === "bool") {
      input.type = "checkbox";
      input.checked = field.value === true;
    } else if (field.type === "int32") {
      input.type = "number";
      input.step = "1";
      input.value = field.value === null ? "" : field.value;
    } else if (field.type === "float32") {
      input.type = "number";
      input.step = "any";
      input.value = field.value === null ? "" : field.value;
    } else {
      input.type = "text";
      input.value = field.value === null ? "" : field.value;
    }
    return input;
  }
  async function loadConfig() {
    const form = await getJson(api("config"));
    fieldTypes = form.fields.map((f) => ({ name: f.name, type: f.type }));
    byId("config-file").textContent = form.file;
    const box = byId("config-fields");
    box.replaceChildren();
    for (const field of form.fields) {
      const label = document.createElement("label");
      label.htmlFor = "field-" + field.name;
      label.textContent = field.name;
      const type = document.createElement("span");
      type.className = "type";
      type.textContent = field.type;
      label.appendChild(type);
      box.append(label, inputFor(field));
    }
  }
  function valueOf(field) {
    const input = byId("field-" + field.name);
    if (field.type === "bool") return input.checked;
    const text = input.value.trim();
    if (field.type === "int32") return /^-?\d+$/.test(text) ? Number(text) : text;
    if (field.type === "float32") return text !== "" && Number.isFinite(Number(text)) ? Number(text) : text;
    return input.value;
  }
  function showErrors(errors) {
    for (const old of document.querySelectorAll(".fields .error")) old.remove();
    for (const old of document.querySelectorAll(".fields .invalid")) old.classList.remove("invalid");
    for (const [name, why] of Object.entries(errors)) {
      const input = byId("field-" + name);
      if (!input) continue;
      input.classList.add("invalid");
      const message = document.createElement("div");
      message.className = "error";
      message.textContent = why;
      input.after(message);
    }
  }
  async function saveConfig(event) {
    event.preventDefault();
    const status = byId("config-status");
    const values = {};
    for (const field of fieldTypes) values[field.name] = valueOf(field);
    status.className = "";
    status.textContent = "saving…";
    try {
      const answer = await fetch(api("config"), {
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify({ values }),
      });
      const result = await answer.json();
      if (answer.ok && result.saved) {
        showErrors({});
        status.className = "saved";
        status.textContent = "saved: the next game run gets it";
      } else {
        showErrors(result.errors || {});
        status.className = "failed";
        const form = result.errors && result.errors.form;
        status.textContent = "not saved: " + (form || "see the fields marked in red");
      }
    } catch (error) {
      status.className = "failed";
      status.textContent = "not saved: " + error.message;
    }
  }

  byId("config").addEventListener("submit", saveConfig);
  byId("reload").addEventListener("click", () => loadConfig().then(() => showErrors({})));
  for (const id of ["filter-kind", "filter-player", "filter-level"]) {
    byId(id).addEventListener("input", showRequests);
  }
  loadConfig().catch((error) => setLive(false, "configuration unavailable (" + error.message + ")"));
  poll();
})();
