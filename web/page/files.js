// Files in and out of the page: what the user opens or drops is read here, what the page makes is
// handed back as a download. Nothing leaves the machine.

export async function readFileBytes(file) {
  return new Uint8Array(await file.arrayBuffer());
}

// The file's name without its folder and its last extension: "hack.nes" -> "hack".
export function baseName(name) {
  const dot = name.lastIndexOf(".");
  return dot > 0 ? name.slice(0, dot) : name;
}

export function downloadBytes(bytes, name, type = "application/octet-stream") {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

// Calls onFile(file, handle) for a file dropped anywhere on the page; handle is the file's
// handle where the browser gives one (File System Access), for writing back, else null.
export function acceptDrops(target, onFile) {
  target.addEventListener("dragover", (event) => {
    event.preventDefault();
    target.classList.add("dropping");
  });
  target.addEventListener("dragleave", () => target.classList.remove("dropping"));
  target.addEventListener("drop", (event) => {
    event.preventDefault();
    target.classList.remove("dropping");
    const file = event.dataTransfer.files[0];
    if (!file) return;
    // The handle is asked for while the drop is handled: the browser gives it then or never.
    const item = event.dataTransfer.items?.[0];
    const handle = item?.getAsFileSystemHandle ? item.getAsFileSystemHandle().catch(() => null) : null;
    Promise.resolve(handle).then((each) => onFile(file, each?.kind === "file" ? each : null));
  });
}
