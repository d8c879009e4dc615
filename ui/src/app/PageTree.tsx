// The page's whole React tree: the query client's provider, the crash screen around the
// context-menu provider around the frame. The window renders it into its root (bootstrap.tsx);
// the page's build renders it once ahead of time into the page's markup (firstFrame.tsx).

import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import { ActionMenuProvider } from "../controls/ActionMenu";
import { AppShell } from "./AppShell";
import { CrashScreen } from "./CrashScreen";

export function PageTree({ queryClient }: { queryClient: QueryClient }) {
    return (
        <QueryClientProvider client={queryClient}>
            <CrashScreen>
                <ActionMenuProvider>
                    <AppShell />
                </ActionMenuProvider>
            </CrashScreen>
        </QueryClientProvider>
    );
}
