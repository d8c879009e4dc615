// Starts the page in the window's `root` element.

import { bootstrap } from "./app/bootstrap";
import "./styles/palette.css";
import "./styles/base.css";
import "./styles/iconFont.css";

const root = document.getElementById("root");
if (root) {
    bootstrap(root);
}
