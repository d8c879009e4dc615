// Starts the page. For now it mounts the shared controls around a placeholder; the application
// frame takes the placeholder's place.

import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { ActionMenuProvider } from "./controls/ActionMenu";
import { ToastView } from "./controls/ToastView";
import "./styles/base.css";

function Placeholder() {
    return <main className="app-placeholder">Tovrin</main>;
}

const root = document.getElementById("root");
if (root) {
    createRoot(root).render(
        <StrictMode>
            <ActionMenuProvider>
                <Placeholder />
            </ActionMenuProvider>
            <ToastView />
        </StrictMode>,
    );
}
