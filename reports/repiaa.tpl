{\left\norm\tabs\lmar,0\rmar,620\title,INVESTMENT ANALYSIS\heading}
{\client}

{\property}

The property is bought in <B06> for <A00034>; with purchase costs of <A00044> and the loan costs, the total cost is <V064>. In the first year the property is expected to earn a gross rent of <A01104> and cost <A01134> in rental expenses and <A01124> in interest, so that <B02>
{\skip,1\sheet,27}
{\page\bold}Projected property value{\norm\tabs\tabr,250\tabr,420\tabr,600}
Year	5	10	25
Value	<A05032>	<A10032>	<A25032>
Equity	<A05072>	<A10072>	<A25072>
After-tax cash flow	<A05212>	<A10212>	<A25212>
{\tabs}
%include disclaimer.inc
