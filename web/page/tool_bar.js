// The editor's tools as a tool bar (their icons, names and keys from the core) and the kind
// picker (the ten kinds' blocks from the core). A click chooses; the keys do the same through
// the core's key map.

const kKindCount = 10;
const kKindPixels = 16;

function toolButton(label, title) {
  const button = document.createElement("button");
  button.type = "button";
  button.setAttribute("aria-label", label);
  button.title = title;
  button.setAttribute("aria-pressed", "false");
  return button;
}

// One Tab stop for a group of buttons: the pressed one; the arrows, Home and End move between them.
function roving(box, buttons) {
  box.addEventListener("keydown", (event) => {
    const index = buttons.indexOf(document.activeElement);
    if (index < 0) return;
    const step = { ArrowLeft: -1, ArrowUp: -1, ArrowRight: 1, ArrowDown: 1 }[event.key];
    let next = step === undefined ? -1 : (index + step + buttons.length) % buttons.length;
    if (event.key === "Home") next = 0;
    if (event.key === "End") next = buttons.length - 1;
    if (next < 0) return;
    event.preventDefault();
    buttons[next].focus();
  });
}

function press(buttons, chosen) {
  buttons.forEach((button, index) => {
    button.setAttribute("aria-pressed", String(index === chosen));
    button.tabIndex = index === chosen ? 0 : -1;
  });
}

export class ToolBar {
  constructor(toolsBox, kindsBox, tools, onTool, onKind) {
    this.toolButtons = tools.map((tool, index) => {
      const button = toolButton(tool.name, `${tool.name} (${tool.key})`);
      button.className = "tool";
      button.dataset.tool = String(index);
      button.setAttribute("aria-keyshortcuts", tool.key);
      // The icon is the core's SVG text, shown as an image: nothing of it runs.
      const icon = document.createElement("img");
      icon.alt = "";
      icon.src = `data:image/svg+xml,${encodeURIComponent(tool.icon)}`;
      button.append(icon);
      button.addEventListener("click", () => onTool(index));
      return button;
    });
    toolsBox.replaceChildren(...this.toolButtons);
    this.kindButtons = [];
    for (let kind = 0; kind < kKindCount; ++kind) {
      const button = toolButton(`Kind ${kind}`, `Kind ${kind} (${kind})`);
      button.className = "kind";
      button.dataset.kind = String(kind);
      button.setAttribute("aria-keyshortcuts", String(kind));
      const canvas = document.createElement("canvas");
      canvas.width = kKindPixels;
      canvas.height = kKindPixels;
      const number = document.createElement("span");
      number.textContent = String(kind);
      number.setAttribute("aria-hidden", "true");
      button.append(canvas, number);
      button.addEventListener("click", () => onKind(kind));
      this.kindButtons.push(button);
    }
    kindsBox.replaceChildren(...this.kindButtons);
    roving(toolsBox, this.toolButtons);
    roving(kindsBox, this.kindButtons);
  }

  // The blocks of the ROM open (its graphics and palettes draw them).
  showKinds(rom) {
    const strip = rom.kindPixels();
    const image = new ImageData(strip.data, strip.width, strip.height);
    this.kindButtons.forEach((button, kind) => {
      button.querySelector("canvas").getContext("2d").putImageData(image, -kind * kKindPixels, 0,
        kind * kKindPixels, 0, kKindPixels, kKindPixels);
    });
  }

  update(state) {
    press(this.toolButtons, state.tool);
    press(this.kindButtons, state.kind);
  }
}
