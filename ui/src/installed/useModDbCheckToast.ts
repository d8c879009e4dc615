// The "moddb-check" warning: shown when a Mod DB lookup failed or a status reply carries an error,
// and again whenever that error's text changes (not each time the page is shown again).

import { useEffect, useRef } from "react";
import { toast } from "../lib/toast";

export const MODDB_CHECK_TOAST = "moddb-check";

export function useModDbCheckToast(error: string | null): void {
    const shown = useRef<string | null>(null);
    useEffect(() => {
        if (error && error !== shown.current) {
            toast.warning(`Some mods couldn't be checked: ${error}`, {
                id: MODDB_CHECK_TOAST,
                title: "Mod DB check incomplete",
            });
        }
        shown.current = error;
    }, [error]);
}
